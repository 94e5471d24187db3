#!/usr/bin/env bash
# Runs "tobrix-host --check" against a fresh copy of the test template, with
# an employee whose login is the connected role, and checks its report.
set -euo pipefail
exe=$1
host=${TOBRIX_TEST_PGHOST:?}
template=${TOBRIX_TEST_TEMPLATE:-tobrix_template}
if [ "$(id -u)" -eq 0 ]; then user=postgres; else user=$(id -un); fi
db="tobrix_check_$$_$RANDOM"
psql() { command psql -X -q -v ON_ERROR_STOP=1 -h "$host" -U "$user" "$@"; }
psql -d postgres -c "create database $db template $template"
trap 'psql -d postgres -c "drop database if exists $db" >/dev/null 2>&1 || true' EXIT

# Without an employee for the role the check refuses, with a clear reason.
set +e
out=$(PGHOST=$host PGUSER=$user PGDATABASE=$db "$exe" --check 2>&1)
rc=$?
set -e
echo "$out"
[ $rc -ne 0 ] || { echo "check passed without a working user"; exit 1; }
grep -q "не е вход на служител" <<<"$out" || { echo "no clear message for a role without employee"; exit 1; }

psql -d "$db" -c "insert into resolutors_nom (res_txt, res_login, res_class) values ('Проверка', current_user, 1)"
# The decree form warns (in a dialog) while no state algorithm is defined.
psql -d "$db" -c "insert into fclfvalues (fcval_cid, fcval_key, fcval_text) values (3000002, 1, 'Основен алгоритъм')"
set +e
out=$(PGHOST=$host PGUSER=$user PGDATABASE=$db "$exe" --check 2>&1)
rc=$?
set -e
echo "$out"
[ $rc -eq 0 ] || { echo "check failed with exit code $rc"; exit 1; }
for name in ZEDAConstDoc ZEDAControl ZEDAActDoc PUNITIVEDECREE ZEDABlanks ZEDAVoucher ZEDAFishDoc ZEDAFishMoveDoc \
            VNOBJECTS TESSARO OMBRELS PELVANE; do
  grep -qx "$name ok" <<<"$out" || { echo "missing: $name ok"; exit 1; }
done
if grep -q "failed" <<<"$out"; then exit 1; fi
# A message a plug shows while it is made is answered and reported: the
# register plug-ins name the register program nobody has set up yet.
grep -q "^VNOBJECTS съобщава: Не е намерено приложение за комуникаия с ПП Регистър" <<<"$out" \
  || { echo "the missing register program is not reported"; exit 1; }

# A library that cannot be loaded makes the check fail and says which.
bad=$(mktemp -d)
trap 'rm -rf "$bad"; psql -d postgres -c "drop database if exists $db" >/dev/null 2>&1 || true' EXIT
cp "${TOBRIX_PLUGIN_DIR:?}"/*.so "$bad"/
echo "not a library" >"$bad/libbroken.so"
set +e
out=$(TOBRIX_PLUGIN_DIR=$bad PGHOST=$host PGUSER=$user PGDATABASE=$db "$exe" --check 2>&1)
rc=$?
set -e
echo "$out"
[ $rc -ne 0 ] || { echo "check passed with a broken library"; exit 1; }
grep -q "^libbroken.so failed: " <<<"$out"
grep -qx "ZEDAActDoc ok" <<<"$out"
