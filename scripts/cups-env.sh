# Sourced by the test script: a private CUPS scheduler with one PDF printer, so that the
# print tests print for real. Wine finds printers through the CUPS client library, which
# follows CUPS_SERVER: the scheduler listens only on a socket inside the build folder and
# never on a network port. Where it cannot start, CORVELNAUT_PDF_DIR stays unset and the
# print tests say so.
#   cups_env_start <build folder>   sets CUPS_SERVER, CORVELNAUT_PDF_DIR, CUPSD_PID
#   cups_env_stop                   stops that scheduler by its pid

CUPS_QUEUE=CorvelnautPDF

cups_env_start() {
    local build=$1
    CUPSD_PID=""
    CUPS_PDF_CONF=""
    unset CORVELNAUT_PDF_DIR
    if [ ! -x /usr/sbin/cupsd ] || [ ! -x /usr/lib/cups/backend/cups-pdf ] \
            || [ ! -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ]; then
        echo "cups: scheduler or PDF printer not installed; print tests will be skipped"
        return 0
    fi
    local dir="$build/cups"
    local sock="$dir/cups.sock"
    # A socket path must fit in sockaddr_un (108 bytes); a deep build folder uses /tmp.
    if [ ${#sock} -gt 100 ]; then
        dir=$(mktemp -d /tmp/corvelnaut-cups.XXXXXX) || return 0
        sock="$dir/cups.sock"
    fi
    rm -rf "$dir/conf" "$dir/spool" "$dir/cache" "$dir/state" "$dir/tmp" "$dir/log" "$dir/pdf" "$sock"
    mkdir -p "$dir/conf/ppd" "$dir/spool" "$dir/cache" "$dir/state" "$dir/tmp" "$dir/log" "$dir/pdf"
    # The scheduler's helpers run as the user lp: they must reach the spool and temp folders.
    chmod 0755 "$dir" "$dir/pdf"
    chmod 1777 "$dir/tmp"
    local d=$dir
    while [ "$d" != / ] && [ -n "$d" ]; do
        [ -x "$d" ] || { echo "cups: $d is not searchable; print tests will be skipped"; return 0; }
        d=$(dirname "$d")
    done

    # The PDF backend reads its settings from /etc/cups/cups-pdf-<name>.conf, <name> being
    # the part after "cups-pdf:/" of the device address: a name of this build folder's own
    # keeps the PDFs inside it and lets two checkouts print side by side.
    local tag
    tag=corvelnaut-$(printf '%s' "$dir" | md5sum | cut -c1-12)
    CUPS_PDF_CONF=/etc/cups/cups-pdf-$tag.conf
    cat >"$CUPS_PDF_CONF" <<EOF
Out $dir/pdf
AnonDirName $dir/pdf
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

    /usr/sbin/cupsd -f -c "$dir/conf/cupsd.conf" -s "$dir/conf/cups-files.conf" \
        </dev/null >"$dir/log/cupsd.out" 2>&1 &
    CUPSD_PID=$!
    local i
    for i in $(seq 50); do
        [ -S "$sock" ] && break
        kill -0 "$CUPSD_PID" 2>/dev/null || break
        sleep 0.1
    done
    if ! kill -0 "$CUPSD_PID" 2>/dev/null || [ ! -S "$sock" ]; then
        echo "cups: the scheduler did not start; print tests will be skipped"
        sed -n 1,20p "$dir/log/cupsd.out" "$dir/log/error_log" 2>/dev/null
        cups_env_stop
        return 0
    fi
    export CUPS_SERVER=$sock
    export CORVELNAUT_PDF_DIR=$dir/pdf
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
