#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build=${TAVELO_BUILD_DIR:-build-test}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DTAVELO_SANITIZE=ON -DTAVELO_WERROR=ON
cmake --build "$build" -j"$(nproc)"

# The printing tests print through a CUPS server of their own with the cups-pdf queue "PDF": its
# own folders and socket, so the machine's printers and its default printer stay as they are.
# cups-pdf runs only under a root cupsd; as root (as in CI) those tests must run, not skip.
cups_pid=""
cups_root=""
stop_test_cupsd() {
  if [ -n "$cups_pid" ]; then
    kill "$cups_pid" 2>/dev/null || true
    wait "$cups_pid" 2>/dev/null || true
  fi
  if [ -n "$cups_root" ]; then
    rm -rf "$cups_root"
  fi
}
start_test_cupsd() {
  cups_root=$(mktemp -d)
  local socket="$cups_root/cups.sock"
  mkdir -p "$cups_root"/{spool,cache,state,log,tmp}
  chmod 755 "$cups_root" "$cups_root"/{spool,cache,state,log}
  chmod 1777 "$cups_root/tmp"
  cp /etc/cups/raw.types /etc/cups/raw.convs "$cups_root/" 2>/dev/null || true
  cat > "$cups_root/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat > "$cups_root/cups-files.conf" <<CONF
ServerRoot $cups_root
RequestRoot $cups_root/spool
CacheDir $cups_root/cache
StateDir $cups_root/state
TempDir $cups_root/tmp
ErrorLog $cups_root/log/error_log
AccessLog $cups_root/log/access_log
PageLog $cups_root/log/page_log
SystemGroup root
CONF
  /usr/sbin/cupsd -f -c "$cups_root/cupsd.conf" -s "$cups_root/cups-files.conf" 2> "$cups_root/log/stderr" &
  cups_pid=$!
  local tries
  for tries in $(seq 50); do
    if LC_ALL=C CUPS_SERVER=$socket lpstat -r 2>/dev/null | grep -q "is running"; then
      break
    fi
    sleep 0.1
  done
  if ! CUPS_SERVER=$socket lpadmin -p PDF -E -v cups-pdf:/ -m lsb/usr/cups-pdf/CUPS-PDF_opt.ppd \
         -L "Virtual shelf" -D "Virtual PDF printer" -o PageSize=A4 2> /dev/null ||
     ! CUPS_SERVER=$socket lpadmin -d PDF; then
    echo "cupsd could not be started with the PDF queue:" >&2
    cat "$cups_root/log/stderr" "$cups_root/log/error_log" >&2 2> /dev/null || true
    return 0
  fi
  export TAVELO_TEST_CUPS_SERVER=$socket
}
trap stop_test_cupsd EXIT
trap "exit 1" INT TERM HUP
if [ "$(id -u)" -eq 0 ]; then
  export TAVELO_REQUIRE_CUPS=${TAVELO_REQUIRE_CUPS:-1}
  start_test_cupsd
else
  echo "not root: the tests that print through cupsd will skip" >&2
fi

QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
