#!/bin/bash
# Two programs started side by side the way scripts/run starts them (its own wine_run, in a
# Wine prefix of this test's own): the editor with a file, and the grep tool. Closing the
# grep tool ends its run, and the editor goes on with its unsaved edit (RunScriptDriver.exe
# checks that from inside Wine); the editor then ends normally and leaves no work copy. The
# two runs share one print scheduler, which ends after them.
#   RunScriptTest.sh <repository> <laid-out programs> <driver>
# Run by CTest inside scripts/test, in this test's own working folder.
set -u
ROOT=$1 LAYOUT=$2 DRIVER=$3
WORK=$(pwd)
. "$ROOT/scripts/wine-env.sh"

failed=""
fail() { echo "FAILED: $*"; failed=yes; }
# wait_until <tenths of a second> <command...>: until the command succeeds, or that long.
wait_until() {
    local tenths=$1 i
    shift
    for i in $(seq "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}
two_runs_registered() { [ "$(ls "$WORK/run-cups.runs" 2>/dev/null | wc -l)" = 2 ]; }

FOLDER="$WORK/programs"
MARKS="$WORK/marks"
rm -rf "$FOLDER" "$MARKS" "$WORK/run-cups.runs"
mkdir -p "$FOLDER" "$MARKS"
cp "$LAYOUT"/* "$FOLDER"/
head -c 48 /dev/urandom >"$MARKS/data.bin"
cp "$MARKS/data.bin" "$MARKS/data.orig"

# The prefix as a run makes it (only the first time in this folder), and its variables here.
SUITE_OWN_DISPLAY=1 wine_run_start "$WORK" >"$WORK/prefix.log" 2>&1 || { cat "$WORK/prefix.log"; exit 1; }
started=$(date +%s)

# Each run's output goes to a file: Wine's services would hold CTest's pipes open.
( wine_run "$WORK" "$FOLDER" Corvelnaut.exe "$(wine_path "$MARKS/data.bin")"
  echo $? >"$MARKS/editor-run-ended" ) >"$WORK/editor-run.log" 2>&1 &
( wine_run "$WORK" "$FOLDER" Siltmorran.exe
  echo $? >"$MARKS/grep-run-ended" ) >"$WORK/grep-run.log" 2>&1 &

# Both runs print to one scheduler, started by whichever came first.
wait_until 300 two_runs_registered
scheduler=""
if [ -x /usr/sbin/cupsd ] && [ -w /etc/cups ]; then
    scheduler=$(head -n 1 "$WORK/run-cups.state" 2>/dev/null)
    sock=$(sed -n 2p "$WORK/run-cups.state" 2>/dev/null)
    conf=$(sed -n 3p "$WORK/run-cups.state" 2>/dev/null)
    [ -n "$scheduler" ] && kill -0 "$scheduler" 2>/dev/null || fail "no print scheduler runs for the runs"
    schedulers=$(pgrep -c -f "$(dirname "$sock")/conf/cupsd.conf")
    [ "$schedulers" = 1 ] || fail "$schedulers print schedulers for two runs"
fi

# The grep tool's run ending leaves the scheduler to the editor's.
if [ -n "$scheduler" ]; then
    ( wait_until 1800 test -e "$MARKS/grep-run-ended"
      sleep 1.5
      if [ ! -e "$MARKS/editor-run-ended" ]; then
          kill -0 "$scheduler" 2>/dev/null && echo running >"$MARKS/scheduler" || echo ended >"$MARKS/scheduler"
      fi ) &
fi

SUITE_RUN_MARKS=$(wine_path "$MARKS") timeout 200 "$WINE" "$DRIVER" >"$WORK/driver.log" 2>&1
driver=$?
tr -d '\r' <"$WORK/driver.log"
[ "$driver" = 0 ] || fail "the driver ended with $driver"

driver_ended=$(date +%s)
wait_until 1200 test -e "$MARKS/editor-run-ended"
echo "editor run ended $(( $(date +%s) - driver_ended )) s after the driver"
[ "$(cat "$MARKS/grep-run-ended" 2>/dev/null)" = 0 ] || fail "the grep tool's run did not end with 0"
[ "$(cat "$MARKS/editor-run-ended" 2>/dev/null)" = 0 ] || fail "the editor's run did not end with 0"
cmp -s "$MARKS/data.bin" "$MARKS/data.orig" || fail "the file changed although the edit was thrown away"
left=$(find "$WINEPREFIX/drive_c" -name 'CorvelnautTmp*' 2>/dev/null)
[ -z "$left" ] || fail "work copies left behind: $left"
echo "runs ended after $(( $(date +%s) - started )) s"

# Whatever is still running belongs to this test's own prefix.
"$WINESERVER" -k </dev/null >/dev/null 2>&1
wait
[ "$(cat "$MARKS/scheduler" 2>/dev/null)" = ended ] && fail "the print scheduler ended with the grep tool's run"
# With the runs and the prefix's programs ended, the scheduler ends and takes its PDF
# printer's settings with it.
if [ -n "$scheduler" ]; then
    wait_until 200 test ! -e "$WORK/run-cups.state"
    [ -e "$WORK/run-cups.state" ] && fail "the print scheduler is still recorded after the runs ended"
    kill -0 "$scheduler" 2>/dev/null && fail "the print scheduler still runs after the runs ended"
    [ -n "$conf" ] && [ -e "$conf" ] && fail "the PDF printer's settings $conf were left behind"
fi
[ -z "$failed" ]
