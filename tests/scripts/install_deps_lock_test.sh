#!/usr/bin/env bash
# scripts/install-deps.sh waits for the package system's lock that another
# package run holds, for a bounded time, saying so; any other failure of apt
# ends it at once. apt-get (and sudo, for a run that is not root's) are
# stand-ins here that answer as apt does when the lock is held.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
cat >"$work/bin/sudo" <<'STUB'
#!/usr/bin/env bash
exec "$@"
STUB
# The stand-in apt-get: `update` succeeds; `install` fails as the case says
# for its first $FAILS calls (every call when FAILS is "always"), then succeeds.
cat >"$work/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
[ "$1" = update ] && exit 0
calls=$(( $(cat "$WORK/calls" 2>/dev/null || echo 0) + 1 ))
echo "$calls" >"$WORK/calls"
if [ "$FAILS" = always ] || [ "$calls" -le "$FAILS" ]; then
  case "$KIND" in
    lock)
      echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (unattended-upgr)" >&2
      echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2 ;;
    other) echo "E: Unable to locate package no-such-package" >&2 ;;
  esac
  exit 100
fi
exit 0
STUB
chmod +x "$work/bin/sudo" "$work/bin/apt-get"

failed=0
# case: the lock, the failures to allow, the wait allowed, the exit code and
# the output expected, and output that must not appear.
run() {
  local name=$1 kind=$2 fails=$3 wait=$4 want_status=$5 want_text=$6 not_text=$7 status out
  rm -f "$work/calls"
  out=$(WORK=$work KIND=$kind FAILS=$fails INSTALL_DEPS_LOCK_WAIT=$wait PATH="$work/bin:$PATH" bash "$script" 2>&1)
  status=$?
  if [ "$status" -ne "$want_status" ] || ! grep -q -- "$want_text" <<<"$out" || { [ -n "$not_text" ] && grep -q -- "$not_text" <<<"$out"; }; then
    echo "FAIL $name: exit $status (want $want_status), output:"
    echo "$out" | sed 's/^/  | /'
    failed=1
  else
    echo "ok   $name"
  fi
}
run "the lock freed after one try: waits, says so, installs" lock 1 60 0 \
  "holds the lock (held by process 4242 (unattended-upgr)); waiting" ""
run "the lock never freed: gives up once the wait is spent" lock always 0 100 \
  "still holds the lock after 0 s; giving up" ""
run "another failure: at once, with apt's own message" other always 60 100 \
  "Unable to locate package" "waiting"
[ "$(cat "$work/calls")" = 1 ] || { echo "FAIL another failure was tried $(cat "$work/calls") times"; failed=1; }
exit $failed
