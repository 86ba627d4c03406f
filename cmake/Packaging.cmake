# Installing Brambledge and packing it as a Debian package.
#
# Included at the end of the top-level CMakeLists.txt, once every command's
# target exists: the executables install themselves (install(TARGETS) beside
# each); this adds their manual pages, the README and the sample ledger's
# source, then configures CPack. `cpack -G DEB` in the build folder makes
# brambledge_<version>_<arch>.deb.

# Each command's page goes with the command, so a build without one of the
# companion commands installs no page for a program that is not there.
foreach(command brambledge brambledge-pdf brambledge-export brambledge-close)
  if(TARGET ${command})
    install(FILES ${PROJECT_SOURCE_DIR}/man/${command}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endif()
endforeach()

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The readable source of the sample ledger DEMO: its text files, not the tool
# that builds the ledger from them.
if(EXISTS ${PROJECT_SOURCE_DIR}/tools/sample)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/tools/sample/
    DESTINATION ${CMAKE_INSTALL_DOCDIR}/sample
    FILES_MATCHING PATTERN "*.txt" PATTERN "README*"
    PATTERN "CMakeLists.txt" EXCLUDE)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brambledge)
set(CPACK_PACKAGE_VENDOR "The Brambledge authors")
set(CPACK_PACKAGE_CONTACT "Brambledge maintainers <maintainers@users.noreply.c-seed-667da198.example>"
  CACHE STRING "The package's maintainer, as Debian's Maintainer field: name <address>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "general-ledger bookkeeping for a small business")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Brambledge keeps the books of a small business in a terminal: a chart of
accounts, a journal of double-entry transactions, and four reports (account
activity, accounts summary, income statement, balance sheet), shown on an
80x25 text screen and printed to a spool file on request. It is menu-driven
and keyboard-only, and each ledger is three files of fixed 128-byte text
records in the folder where it runs.")
if(TARGET brambledge-pdf)
  string(APPEND CPACK_DEBIAN_PACKAGE_DESCRIPTION "

brambledge-pdf turns the printer spool into PDF pages that look like the
printed paper.")
endif()
if(TARGET brambledge-export)
  string(APPEND CPACK_DEBIAN_PACKAGE_DESCRIPTION "

brambledge-export writes a ledger's books for ledger, hledger and beancount,
or as CSV.")
endif()
if(TARGET brambledge-close)
  string(APPEND CPACK_DEBIAN_PACKAGE_DESCRIPTION "

brambledge-close closes a ledger's year into a new ledger that opens with
its closing balances, checked by the program's own balance sheet.")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the commands link, found by dpkg-shlibdeps (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# brambledge-pdf embeds DejaVu Sans Mono, which it reads from disk at run time.
if(TARGET brambledge-pdf)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
endif()
# The build keeps debug information; the package does without it.
set(CPACK_STRIP_FILES ON)

include(CPack)
