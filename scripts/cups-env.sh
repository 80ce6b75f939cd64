# Sourced by the test and run scripts: a private CUPS scheduler with one PDF printer, so that
# the print tests print for real and the programs of scripts/run have a printer. Wine finds
# printers through the CUPS client library, which follows CUPS_SERVER: the scheduler listens
# only on a socket inside the build folder and never on a network port. Where it cannot
# start, CORVELNAUT_PDF_DIR stays unset, the print tests say so and skip, and the programs
# find no printer.
#   cups_env_start <folder> [PDF folder]   a scheduler of its own in <folder>, its PDFs in
#                                          <folder>/pdf (emptied first, the job numbers start
#                                          over) or in the PDF folder (kept, and so are the
#                                          job numbers); sets CUPS_SERVER, CORVELNAUT_PDF_DIR,
#                                          CUPSD_PID
#   cups_env_stop                          stops that scheduler by its pid
#   cups_run_start <build folder>          the scheduler of scripts/run (see there)

CUPS_QUEUE=CorvelnautPDF
CUPS_ENV_SCRIPT=$(readlink -f "${BASH_SOURCE[0]}")

cups_env_start() {
    local dir=$1 pdf=${2:-}
    CUPSD_PID=""
    CUPS_PDF_CONF=""
    unset CORVELNAUT_PDF_DIR
    if [ ! -x /usr/sbin/cupsd ] || [ ! -x /usr/lib/cups/backend/cups-pdf ] \
            || [ ! -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ]; then
        echo "cups: scheduler or PDF printer not installed; no printer"
        return 0
    fi
    if [ ! -w /etc/cups ]; then
        echo "cups: the PDF printer's settings cannot be written to /etc/cups; no printer"
        return 0
    fi
    local sock="$dir/cups.sock"
    # A socket path must fit in sockaddr_un (108 bytes); a deep build folder uses /tmp.
    if [ ${#sock} -gt 100 ]; then
        dir=$(mktemp -d /tmp/corvelnaut-cups.XXXXXX) || return 0
        sock="$dir/cups.sock"
    fi
    rm -rf "$dir/conf" "$dir/state" "$dir/tmp" "$dir/log" "$sock"
    if [ -z "$pdf" ]; then
        pdf=$dir/pdf
        rm -rf "$pdf" "$dir/spool" "$dir/cache"
    fi
    # A PDF is named after its job ("aaa-job_3.pdf"): a scheduler that prints into a folder of
    # the caller's keeps its spool and cache, where it counts its jobs, so that a later start
    # never names a job after one whose PDF is already there.
    mkdir -p "$dir/conf/ppd" "$dir/spool" "$dir/cache" "$dir/state" "$dir/tmp" "$dir/log" "$pdf"
    # The scheduler's helpers run as the user lp: they must reach the spool and temp folders.
    chmod 0755 "$dir" "$pdf"
    chmod 1777 "$dir/tmp"
    local d
    for d in "$dir" "$pdf"; do
        while [ "$d" != / ] && [ -n "$d" ]; do
            [ -x "$d" ] || { echo "cups: $d is not searchable; no printer"; return 0; }
            d=$(dirname "$d")
        done
    done

    # The PDF backend reads its settings from /etc/cups/cups-pdf-<name>.conf, <name> being
    # the part after "cups-pdf:/" of the device address: a name of this build folder's own
    # keeps the PDFs inside it and lets two checkouts print side by side.
    local tag
    tag=corvelnaut-$(printf '%s' "$dir" | md5sum | cut -c1-12)
    CUPS_PDF_CONF=/etc/cups/cups-pdf-$tag.conf
    cat >"$CUPS_PDF_CONF" <<EOF
Out $pdf
AnonDirName $pdf
Spool $dir/tmp
Log $dir/log
Grp root
UserUMask 0022
AnonUMask 0022
LogType 1
TitlePref 0
Label 0
EOF

    cat >"$dir/conf/cupsd.conf" <<EOF
Listen $sock
LogLevel warn
Browsing No
DefaultShared No
WebInterface No
DefaultAuthType None
PreserveJobFiles No
PreserveJobHistory No
MaxJobs 100
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  JobPrivateAccess all
  JobPrivateValues none
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
    cat >"$dir/conf/cups-files.conf" <<EOF
ServerRoot $dir/conf
RequestRoot $dir/spool
CacheDir $dir/cache
StateDir $dir/state
TempDir $dir/tmp
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
SystemGroup root
Sandboxing Relaxed
EOF
    cp /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd "$dir/conf/ppd/$CUPS_QUEUE.ppd"
    cat >"$dir/conf/printers.conf" <<EOF
<DefaultPrinter $CUPS_QUEUE>
Info Corvelnaut test PDF printer
MakeModel Generic CUPS-PDF Printer
DeviceURI cups-pdf:/$tag
State Idle
Accepting Yes
Shared No
</DefaultPrinter>
EOF

    # Not holding the run scripts' lock (descriptor 8) open.
    /usr/sbin/cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
        </dev/null >"$dir/log/cupsd.out" 2>&1 8>&- &
    CUPSD_PID=$!
    local i
    for i in $(seq 50); do
        [ -S "$sock" ] && break
        kill -0 "$CUPSD_PID" 2>/dev/null || break
        sleep 0.1
    done
    if ! kill -0 "$CUPSD_PID" 2>/dev/null || [ ! -S "$sock" ]; then
        echo "cups: the scheduler did not start; no printer"
        sed -n 1,20p "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null
        cups_env_stop
        return 0
    fi
    export CUPS_SERVER=$sock
    export CORVELNAUT_PDF_DIR=$pdf
    export CORVELNAUT_PDF_PRINTER=$CUPS_QUEUE
    return 0
}

cups_env_stop() {
    if [ -n "${CUPSD_PID:-}" ]; then
        kill "$CUPSD_PID" 2>/dev/null
        local i
        for i in $(seq 30); do
            kill -0 "$CUPSD_PID" 2>/dev/null || break
            sleep 0.1
        done
        kill -9 "$CUPSD_PID" 2>/dev/null
        wait "$CUPSD_PID" 2>/dev/null
        CUPSD_PID=""
    fi
    if [ -n "${CUPS_PDF_CONF:-}" ]; then
        rm -f "$CUPS_PDF_CONF"
        CUPS_PDF_CONF=""
    fi
    return 0
}

# cups_run_start <build folder>: the scheduler the programs of scripts/run print to, in
# <build>/run-cups, its PDFs in <build>/run-pdf. Runs of the same build folder share it as
# they share its Wine prefix: the first run starts it, later ones print to it, and a watcher
# of its own ends it once every run has ended and, after them, the prefix's last program
# (programs may start others: the editor starts the grep tool). The watcher only waits for
# the prefix's Wine server to end, and never ends it. Sets CUPS_SERVER (when it runs).
cups_run_start() {
    local build=$1
    local runs="$build/run-cups.runs" state="$build/run-cups.state"
    mkdir -p "$runs"
    exec 8>"$build/run-cups.lock"
    flock 8
    cups_run_register "$runs" "$BASHPID"
    local pid="" sock="" conf=""
    [ -f "$state" ] && { read -r pid; read -r sock; read -r conf; } <"$state"
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && [ -S "$sock" ]; then
        export CUPS_SERVER=$sock
    else
        rm -f "$state"
        cups_env_start "$build/run-cups" "$build/run-pdf"
        if [ -n "$CUPSD_PID" ]; then
            printf '%s\n%s\n%s\n' "$CUPSD_PID" "$CUPS_SERVER" "$CUPS_PDF_CONF" >"$state"
            setsid bash -c '. "$1" && cups_run_watch "$2"' cups-run-watch "$CUPS_ENV_SCRIPT" "$build" \
                </dev/null >>"$(dirname "$CUPS_SERVER")/log/watch.log" 2>&1 8>&- &
            # The watcher ends it, not this run.
            CUPSD_PID="" CUPS_PDF_CONF=""
        fi
    fi
    flock -u 8
    exec 8>&-
    [ -n "${CUPS_SERVER:-}" ] && echo "printer $CUPS_QUEUE: printed pages go to $build/run-pdf/ as PDF files"
    return 0
}

# A run is known by its process id and that process's start time, so that another process
# that later gets the same id is not taken for it.
cups_run_register() {
    local runs=$1 pid=$2
    cut -d' ' -f22 "/proc/$pid/stat" >"$runs/$pid" 2>/dev/null
}

# Whether any registered run still runs; forgets those that ended.
cups_run_any_alive() {
    local runs=$1 f pid alive=1
    for f in "$runs"/*; do
        [ -e "$f" ] || continue
        pid=${f##*/}
        if [ "$(cut -d' ' -f22 "/proc/$pid/stat" 2>/dev/null)" = "$(cat "$f")" ]; then
            alive=0
        else
            rm -f "$f"
        fi
    done
    return $alive
}

# cups_run_watch <build folder>: the watcher that cups_run_start leaves behind.
cups_run_watch() {
    local build=$1
    local runs="$build/run-cups.runs" state="$build/run-cups.state"
    while :; do
        while cups_run_any_alive "$runs"; do sleep 1; done
        # Returns at once when no program of the prefix runs.
        "$WINESERVER" -w </dev/null >/dev/null 2>&1
        exec 8>"$build/run-cups.lock"
        flock 8
        # A run that started meanwhile keeps the scheduler; it registered under the lock.
        if ! cups_run_any_alive "$runs"; then
            local pid="" sock="" conf=""
            [ -f "$state" ] && { read -r pid; read -r sock; read -r conf; } <"$state"
            CUPSD_PID=$pid CUPS_PDF_CONF=$conf
            cups_env_stop
            rm -f "$state"
            flock -u 8
            exec 8>&-
            return 0
        fi
        flock -u 8
        exec 8>&-
    done
}
