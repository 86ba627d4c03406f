#!/usr/bin/env bash
# Each folder of src/ may include only from the folders below it:
#   services  <  shell  <  journal, accounts, reports  <  menu  <  main.cc
# A companion command in tools/NAME includes from src/, from tools/common
# and from its own folder, never from another command; tools/common
# includes from src/ and itself only.
# Prints every include that reaches up or sideways and fails when there is one.
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_FOLDER [TOOLS_FOLDER]}
tools=${2:-}

source_folders="services shell journal accounts reports menu"

allowed() {
  case $1 in
    services) echo "services" ;;
    shell) echo "services shell" ;;
    journal | accounts | reports) echo "services shell $1" ;;
    menu) echo "services shell journal accounts reports menu" ;;
    *) echo "" ;;
  esac
}

status=0
for folder in $source_folders; do
  permitted=" $(allowed "$folder") "
  while IFS= read -r line; do
    target=${line#*\"}
    target=${target%%/*}
    if [[ $permitted != *" $target "* ]]; then
      echo "src/$folder: $line"
      status=1
    fi
  done < <(grep -h '^#include "[a-z_]*/' "$src/$folder"/*.h "$src/$folder"/*.cc 2>/dev/null)
done

# A tool's own headers are named without a folder, found on its library's
# include path; those of tools/common by their folder, "common/NAME.h",
# from every tool and from tools/common itself. A header made at build
# time stands in the source folder as NAME.in.
has_header() {
  [[ -e $1/$2 || -e $1/$2.in ]]
}

if [[ -n $tools ]]; then
  for folder in "$tools"/*/; do
    tool=$(basename "$folder")
    while IFS= read -r line; do
      target=${line#*\"}
      target=${target%\"*}
      if [[ $target == common/* ]]; then
        has_header "$tools/common" "${target#common/}" && continue
      elif [[ $target == */* ]]; then
        [[ " $source_folders " == *" ${target%%/*} "* ]] && continue
      elif [[ $tool != common ]] && has_header "$tools/$tool" "$target"; then
        continue
      fi
      echo "tools/$tool: $line"
      status=1
    done < <(grep -h '^#include "' "$folder"*.h "$folder"*.cc 2>/dev/null)
  done
fi
exit $status
