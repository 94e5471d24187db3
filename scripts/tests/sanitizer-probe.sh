#!/usr/bin/env bash
# sanitizer-probe.sh PROBE KIND PATTERN: the probe's fault of KIND must end it
# with a failing exit code and a report matching PATTERN.
set -uo pipefail
probe=$1 kind=$2 pattern=$3
out=$("$probe" "$kind" 2>&1)
rc=$?
echo "$out"
[ $rc -ne 0 ] || { echo "FAILED: '$kind' ended with exit code 0"; exit 1; }
grep -Eq "$pattern" <<<"$out" || { echo "FAILED: no report matching '$pattern' for '$kind'"; exit 1; }
if [ "$kind" != leak ] && grep -q "no report" <<<"$out"; then
  echo "FAILED: the program went on after the report of '$kind'"
  exit 1
fi
exit 0
