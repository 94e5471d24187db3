#!/usr/bin/env bash
# run-check.sh BUILD_DIR: "scripts/run --check" with a private cluster of its
# own, without a display. The cluster is made on the first run and reused on
# the next, a cluster the run started is stopped again, one that was already
# running stays up, and the script ends with the check's exit code.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:?usage: run-check.sh BUILD_DIR}
. "$top/scripts/pglib.sh"

work=$(mktemp -d /tmp/tobrix-runcheck-XXXXXX)
# As root the server runs as postgres, which must reach the cluster folder.
chmod 755 "$work"
pg="$work/pg"
cleanup() { pg_cluster_stop "$pg"; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAILED: $*" >&2; exit 1; }

# run_check [NAME=VALUE...]: scripts/run --check on the cluster in $pg; sets
# out and rc. No display and no other server reach it from the caller.
run_check() {
  set +e
  out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
            -u TOBRIX_DB -u PGHOST -u PGDATABASE -u PGUSER -u TOBRIX_PLUGIN_DIR \
            TOBRIX_PGDATA="$pg" TOBRIX_BUILD_DIR="$build" "$@" \
            "$top/scripts/run" --check 2>&1)
  rc=$?
  set -e
  echo "$out"
}

expect_plugs_ok() {
  local name
  for name in ZEDAActDoc ZEDAConstDoc PUNITIVEDECREE; do
    grep -qx "$name ok" <<<"$out" || fail "$1: no line \"$name ok\""
  done
  if grep -q " failed" <<<"$out"; then fail "$1: a plug failed"; fi
}

echo "== first run: the cluster is made"
run_check
[ $rc -eq 0 ] || fail "first run ended with $rc"
grep -q "Създаване на база данни в $pg" <<<"$out" || fail "first run did not say it made the cluster"
[ -d "$pg/data" ] || fail "no cluster in $pg"
expect_plugs_ok "first run"
if pg_cluster_running "$pg"; then fail "first run left the cluster running"; fi

echo "== second run: the cluster is reused"
run_check
[ $rc -eq 0 ] || fail "second run ended with $rc"
if grep -q "Създаване на база данни" <<<"$out"; then fail "second run made the cluster again"; fi
expect_plugs_ok "second run"
if pg_cluster_running "$pg"; then fail "second run left the cluster running"; fi

echo "== a failing check: its exit code is the script's"
empty="$work/no-plugins"
mkdir -p "$empty"
run_check TOBRIX_PLUGIN_DIR="$empty"
[ $rc -eq 1 ] || fail "a check without plug-ins ended with $rc, not the check's 1"
grep -q "няма плъгини в $empty" <<<"$out" || fail "no reason given for the failed check"
if pg_cluster_running "$pg"; then fail "a failed check left the cluster running"; fi

echo "== a cluster already running stays up"
pg_cluster_start "$pg"
run_check
[ $rc -eq 0 ] || fail "run on a running cluster ended with $rc"
expect_plugs_ok "run on a running cluster"
pg_cluster_running "$pg" || fail "the run stopped a cluster it had not started"
pg_cluster_stop "$pg"

echo "== an unknown argument is refused"
set +e
out=$("$top/scripts/run" --chek 2>&1)
rc=$?
set -e
[ $rc -eq 2 ] || fail "an unknown argument ended with $rc"
grep -q "usage: scripts/run \[--check\]" <<<"$out" || fail "no usage line for an unknown argument"
echo "run --check: all cases passed"
