# Sourced by the test and run scripts: a private Xvfb display and a Wine prefix
# inside the build folder, with a persistent wineserver so that test programs
# start quickly and Wine's services never hold the caller's pipes open.

# The print scheduler that runs print to (wine_run).
. "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/cups-env.sh"

wine_env_start() {
    local build=$1
    wine_env_vars "$build/wineprefix"
    wine_sound_home "$build"
    wine_display || return 1

    mkdir -p "$WINEPREFIX"
    local fresh=""
    [ -e "$WINEPREFIX/system.reg" ] || fresh=yes
    wine_server_boot -i
    wine_prefix_settings
    # In the session that created the prefix the RPC service never starts: every program
    # that asks for it would wait 10 s a time. A second session starts it normally.
    if [ -n "$fresh" ]; then
        "$WINESERVER" -k </dev/null >/dev/null 2>&1
        wait "$WINESERVER_PID" 2>/dev/null
        wine_server_boot
    fi
}

# wine_env_vars <prefix>: Wine's variables for the prefix, of the architecture chosen by
# suite_run_arch (build.sh).
wine_env_vars() {
    export WINEPREFIX=$1
    export WINEARCH=${SUITE_WINE_ARCH:-win32}
    if [ "$WINEARCH" = win64 ]; then
        WINE=/usr/lib/wine/wine64; WINESERVER=/usr/lib/wine/wineserver64
    else
        WINE=/usr/lib/wine/wine; WINESERVER=/usr/lib/wine/wineserver32
    fi
    export WINE WINESERVER
    export WINEDEBUG=${WINEDEBUG:--all}
    # No Mono or Gecko install prompts: they are modal and would block a headless run.
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
    unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY
}

# wine_display: a private Xvfb display (XVFB_PID), or the caller's own one (XVFB_PID=none)
# when SUITE_OWN_DISPLAY is set and there is one.
wine_display() {
    # A free display: the lock file is taken atomically by Xvfb itself, so on a
    # clash we simply try the next number.
    local n
    XVFB_PID=""
    if [ -n "${SUITE_OWN_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then
        XVFB_PID=none
    fi
    for n in $(seq 90 250); do
        [ -n "$XVFB_PID" ] && break
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        local i
        for i in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$XVFB_PID" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
            export DISPLAY=":$n"
            break
        fi
        XVFB_PID=""
    done
    [ -n "$XVFB_PID" ] || { echo "no free X display"; return 1; }
}

wine_server_boot() {
    "$WINESERVER" -p -f </dev/null >/dev/null 2>&1 &
    WINESERVER_PID=$!
    "$WINE" wineboot "$@" </dev/null >/dev/null 2>&1
}

# Without a sound device Wine's DirectShow cannot build a graph for a sound file, and a
# graph that does run never completes. A home folder inside the build folder whose ALSA
# configuration routes the default device to a null sink lets sounds play and end.
# A program shown on the caller's own display keeps the caller's home and real sound.
wine_sound_home() {
    local build=$1
    [ -n "${SUITE_OWN_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ] && return 0
    export HOME="$build/wine-home"
    mkdir -p "$HOME"
    echo 'pcm.!default { type null }' >"$HOME/.asoundrc"
}

wine_prefix_settings() {
    local reg="$WINEPREFIX-settings.reg"
    # The monospaced face is a TrueType one: Wine's PostScript printer driver cannot embed
    # fonts with CFF outlines (such as Noto CJK), whose text then prints invisible.
    local jp="Noto Sans CJK JP" jpmono="IPAGothic"
    # Wine's own Marlett (Debian's fonts-wine) draws the title-bar buttons; the 64-bit Wine
    # does not find it by itself, so it is named here.
    local marlett=/usr/share/wine/fonts/marlett.ttf
    # regedit reads a version 5 file as UTF-16LE, which keeps the Japanese names intact.
    { printf '\377\376'; iconv -f UTF-8 -t UTF-16LE <<REG
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000

; Without a window manager, hiding or destroying a visible managed window waits 2 s
; for a state change that never comes: let Wine manage every window itself.
[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Managed"="N"

[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]
"ＭＳ ゴシック"="$jpmono"
"MS Gothic"="$jpmono"
"ＭＳ Ｐゴシック"="$jp"
"MS PGothic"="$jp"
"MS UI Gothic"="$jp"
"メイリオ"="$jp"
"Meiryo"="$jp"
"Microsoft Sans Serif"="$jp"

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]
"Marlett (TrueType)"="Z:$(echo "$marlett" | sed 's|/|\\\\|g')"
REG
    } >"$reg"
    "$WINE" regedit /S "$(wine_path "$reg")" </dev/null >/dev/null 2>&1
    # The prefix's user folders point into the Linux home folder: make them real
    # folders so that no test can reach files outside the prefix.
    local d
    for d in "$WINEPREFIX"/drive_c/users/*/*; do
        if [ -L "$d" ]; then
            rm -f "$d" && mkdir -p "$d"
        fi
    done
    return 0
}

wine_env_stop() {
    if [ -n "${WINEPREFIX:-}" ]; then
        "$WINESERVER" -k </dev/null >/dev/null 2>&1
    fi
    # Wait only for our own two: a bare wait would also wait for every other background
    # job of the caller (the print scheduler among them) and never return.
    if [ -n "${WINESERVER_PID:-}" ]; then
        kill "$WINESERVER_PID" 2>/dev/null
        wait "$WINESERVER_PID" 2>/dev/null
    fi
    if [ -n "${XVFB_PID:-}" ] && [ "$XVFB_PID" != none ]; then
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    return 0
}

# wine_path <Linux path>: the path as Wine's programs see it, on drive Z:, the Linux root.
wine_path() {
    printf 'Z:%s' "$1" | tr / '\\'
}

# wine_run <build> <folder> <program> [argument...]: runs the program of the folder as
# scripts/run does, in the Wine prefix <build>/run-wineprefix (not the tests' one), on the
# caller's display or a private Xvfb one, with the PDF printer of the runs (cups_run_start),
# and returns its exit code.
# Several runs share the prefix and its Wine server, and a program may start others (the
# editor starts the grep tool and the installer): the server is never ended here. It ends by
# itself once the last program of the prefix has ended; a run with a private display waits
# for that before it ends the display.
wine_run() {
    local build=$1 folder=$2 program=$3
    shift 3
    SUITE_OWN_DISPLAY=1 wine_run_start "$build" || return 1
    # Before the program: Wine asks the scheduler for printers when a program starts.
    cups_run_start "$build"
    trap wine_run_stop EXIT
    "$WINE" "$folder/$program" "$@"
    local code=$?
    wine_run_stop
    trap - EXIT
    return $code
}

wine_run_start() {
    local build=$1
    wine_env_vars "$build/run-wineprefix"
    wine_sound_home "$build"
    wine_display || return 1
    mkdir -p "$WINEPREFIX"
    # The run that makes the prefix ends the Wine session it was made in (see wine_env_start),
    # which would take another run's program with it: one run at a time gets past here.
    exec 9>"$WINEPREFIX.lock"
    flock 9
    if [ ! -e "$WINEPREFIX/system.reg" ]; then
        wine_server_boot -i
        wine_prefix_settings
        "$WINESERVER" -k </dev/null >/dev/null 2>&1
        wait "$WINESERVER_PID" 2>/dev/null
    else
        wine_prefix_settings
    fi
    flock -u 9
    exec 9>&-
}

wine_run_stop() {
    if [ -n "${XVFB_PID:-}" ] && [ "$XVFB_PID" != none ]; then
        "$WINESERVER" -w </dev/null >/dev/null 2>&1
        kill "$XVFB_PID" 2>/dev/null
        wait "$XVFB_PID" 2>/dev/null
    fi
    XVFB_PID=""
    return 0
}
