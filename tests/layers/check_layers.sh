#!/usr/bin/env bash
# Each folder of src/ may include only from the folders below it:
#   services  <  shell  <  journal, accounts, reports  <  menu  <  main.cc
# Prints every include that reaches up or sideways and fails when there is one.
set -euo pipefail
src=${1:?usage: check_layers.sh SRC_FOLDER}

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
for folder in services shell journal accounts reports menu; do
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
exit $status
