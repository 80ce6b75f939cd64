#!/bin/bash
# Reads back the PDFs that the print tests printed on the test environment's PDF printer:
# each "<pdf>.expect" beside a PDF names its page count ("pages N") and the text that
# page K must show ("page K TEXT") or must not ("absent K TEXT"), checked with pdfinfo and
# pdftotext. The texts are checked only where "probe TEXT" names a text every page shows:
# the PDF was printed in a face whose text can be read back, and the probe must be found.
# Exit 77 (skipped) when no print scheduler ran or nothing was printed.
set -u
dir=${CORVELNAUT_PDF_DIR:-}
if [ -z "$dir" ] || [ ! -d "$dir" ]; then
    echo "skipped: no print scheduler with a PDF printer in this environment"
    exit 77
fi
shopt -s nullglob
expects=("$dir"/*.expect)
if [ ${#expects[@]} -eq 0 ]; then
    echo "skipped: the print tests printed nothing"
    exit 77
fi
passed=0
failed=0
for expect in "${expects[@]}"; do
    pdf=${expect%.expect}
    name=$(sed -n 's/^test //p' "$expect")
    problems=()
    # Wine's PostScript driver embeds TrueType fonts without a map back to Unicode when the
    # font names no glyphs (the Japanese face the programs print in), and the PDF's text then
    # reads as other characters: such a PDF has no "probe" and only its pages are counted.
    # A test that printed in a face with glyph names has one, which must then be found.
    readable=yes
    probe=$(sed -n 's/^probe //p' "$expect")
    if [ -z "$probe" ]; then
        readable=""
        echo "note: $(basename "$pdf"): printed in a face whose text cannot be read back; pages only"
    elif ! pdftotext -q "$pdf" - | tr -d ' \t' | grep -qF -- "$(printf '%s' "$probe" | tr -d ' \t')"; then
        readable=""
        problems+=("its text cannot be read back: \"$probe\" is nowhere")
    fi
    while IFS= read -r line; do
        case "$line" in
            "pages "*)
                want=${line#pages }
                got=$(pdfinfo "$pdf" 2>/dev/null | sed -n 's/^Pages: *//p')
                [ "$got" = "$want" ] || problems+=("$want pages expected, $got found")
                ;;
            "page "*|"absent "*)
                [ -n "$readable" ] || continue
                kind=${line%% *}
                rest=${line#* }
                page=${rest%% *}
                text=${rest#* }
                # Spaces run together differently in extracted text: compare without them.
                found=$(pdftotext -q -f "$page" -l "$page" -layout "$pdf" - | tr -d ' \t')
                needle=$(printf '%s' "$text" | tr -d ' \t')
                if printf '%s' "$found" | grep -qF -- "$needle"; then
                    [ "$kind" = absent ] && problems+=("page $page shows \"$text\"")
                else
                    [ "$kind" = page ] && problems+=("page $page lacks \"$text\"")
                fi
                ;;
        esac
    done <"$expect"
    if [ ${#problems[@]} -eq 0 ]; then
        echo "ok: $name ($(basename "$pdf"))"
        passed=$((passed + 1))
    else
        echo "FAILED: $name ($(basename "$pdf"))"
        printf '    %s\n' "${problems[@]}"
        failed=$((failed + 1))
    fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
