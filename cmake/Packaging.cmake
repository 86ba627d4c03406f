# Installing Brambledge and packing it as a Debian package.
#
# Included at the end of the top-level CMakeLists.txt, once every command's
# target exists: the executables install themselves (install(TARGETS) beside
# each); this adds their manual pages, the documents and the copyright, then
# configures CPack. `cpack -G DEB` in the build folder makes
# brambledge_<version>_<arch>.deb.
#
# A new command is one more name in BRAMBLEDGE_COMMANDS, its page
# man/<command>.1, and a paragraph for the package's description below.

set(BRAMBLEDGE_COMMANDS brambledge brambledge-pdf brambledge-export brambledge-close
  brambledge-sample brambledge-history brambledge-import brambledge-report brambledge-check)

set(brambledge-pdf_description
  "brambledge-pdf turns the printer spool into PDF pages that look like the
printed paper.")
set(brambledge-export_description
  "brambledge-export writes a ledger's books for ledger, hledger and beancount,
or as CSV.")
set(brambledge-close_description
  "brambledge-close closes a ledger's year into a new ledger that opens with
its closing balances, checked by the program's own balance sheet.")
set(brambledge-history_description
  "brambledge-history lists, verifies and undoes the changes kept in every
ledger's history, and writes a ledger as it stood before any change.")
set(brambledge-import_description
  "brambledge-import takes a bank's CSV statement, read by a small rules file,
or a plain-text journal into a ledger: in the program's own record form,
never twice, and all or nothing.")
set(brambledge-report_description
  "brambledge-report shows the income statement, the balance sheet, the accounts
summary and an account's register by month, quarter or year, across the
years that brambledge-close made, as text, CSV or a page with charts.")
set(brambledge-check_description
  "brambledge-check names every record of a ledger that the program reads
otherwise than typed or its reports leave out, and explains a balance sheet
out of balance.")
set(brambledge-sample_description
  "brambledge-sample writes the sample ledger DEMO into a folder of one's own.")

# The commands alone, without the tests: what running Brambledge needs.
add_custom_target(commands)

# `output`, the file `source` compressed without a time stamp (as Debian
# wants manual pages and the changelog), made by the target `target`.
function(add_gzipped target source output)
  get_filename_component(folder ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
    COMMAND gzip -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()

# Each command's page goes with the command, so a build without one of the
# companion commands installs no page for a program that is not there. The
# pages are installed compressed, without a time stamp, as Debian wants them.
set(package_description_paragraphs)
foreach(command IN LISTS BRAMBLEDGE_COMMANDS)
  if(NOT TARGET ${command})
    continue()
  endif()
  add_dependencies(commands ${command})
  set(page ${PROJECT_SOURCE_DIR}/man/${command}.1)
  set(compressed ${PROJECT_BINARY_DIR}/man/${command}.1.gz)
  add_gzipped(${command}-manual-page ${page} ${compressed})
  add_dependencies(commands ${command}-manual-page)
  install(FILES ${compressed} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  if(DEFINED ${command}_description)
    string(APPEND package_description_paragraphs "\n\n${${command}_description}")
  endif()
endforeach()

set(CPACK_PACKAGE_NAME brambledge)
set(CPACK_PACKAGE_CONTACT "Brambledge maintainers <maintainers@users.noreply.c-seed-667da198.example>"
  CACHE STRING "The package's maintainer, as Debian's Maintainer field: name <address>")

# The documents: the user's README, the copyright in Debian's machine-readable
# form, the changelog (compressed, as lintian wants it for a package without
# a Debian revision), and the sample ledger's readable source.
foreach(document changelog copyright)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${document}.in
    ${PROJECT_BINARY_DIR}/packaging/${document} @ONLY)
endforeach()
set(changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_gzipped(changelog ${PROJECT_BINARY_DIR}/packaging/changelog ${changelog})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/README ${PROJECT_BINARY_DIR}/packaging/copyright
  ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(EXISTS ${PROJECT_SOURCE_DIR}/tools/sample/demo-ledger.txt)
  install(FILES ${PROJECT_SOURCE_DIR}/tools/sample/demo-ledger.txt
    DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_VENDOR "The Brambledge authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "general-ledger bookkeeping for a small business")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Brambledge keeps the books of a small business in a terminal: a chart of
accounts, a journal of double-entry transactions, and four reports (account
activity, accounts summary, income statement, balance sheet), shown on an
80x25 text screen and printed to a spool file on request. It is menu-driven
and keyboard-only, and each ledger is three files of fixed 128-byte text
records in the folder where it runs.${package_description_paragraphs}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the commands link, found by dpkg-shlibdeps (dpkg-dev).
# Only brambledge links ncursesw (through brambledge_terminal) and only
# brambledge-pdf links libhpdf; brambledge-export, brambledge-close and
# brambledge-sample need the C++ library alone.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# brambledge-pdf embeds DejaVu Sans Mono, which it reads from disk at run time.
if(TARGET brambledge-pdf)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)
endif()
# The build keeps debug information; the package does without it.
set(CPACK_STRIP_FILES ON)

include(CPack)
