#!/usr/bin/env bash
# check-plugin-exports.sh LIBRARY [ALSO]
# A plug-in library publishes its three entry points and, when ALSO (an
# extended regular expression over demangled names) is given, what another
# plug-in links against; every other symbol it defines stays hidden.
set -euo pipefail
lib=$1
also=${2:-}
entry='^(InitDLL|StopDLL|CreatePlugin|__bss_start|_edata|_end|_init|_fini)$'
# The address sanitizer's one-definition markers are its own, not the library's.
defined=$(nm -D --defined-only "$lib" | awk '$2 !~ /^[wWvVu]$/ {print $3}' | grep -v '^__odr_asan' | c++filt)
echo "$defined" | grep -Eq '^InitDLL$' || { echo "$lib: InitDLL is not exported"; exit 1; }
echo "$defined" | grep -Eq '^StopDLL$' || { echo "$lib: StopDLL is not exported"; exit 1; }
echo "$defined" | grep -Eq '^CreatePlugin$' || { echo "$lib: CreatePlugin is not exported"; exit 1; }
extra=$(echo "$defined" | grep -Ev "$entry" || true)
if [ -n "$also" ]; then
  echo "$extra" | grep -Eq "$also" || { echo "$lib: nothing matches $also"; exit 1; }
  extra=$(echo "$extra" | grep -Ev "$also" || true)
fi
if [ -n "$extra" ]; then
  echo "$lib exports more than it should:"
  echo "$extra"
  exit 1
fi
echo "$lib: exports as it should"
