#!/usr/bin/env bash
# Fails when the WASI program asks its runtime for anything beyond WASI (preview 1), or offers it more
# than its memory and its start: then it would not run in every WASI runtime, nor in the page.
#   wasiImporte.sh WASM_DIS PROGRAM.wasm
set -euo pipefail
text=$("$1" "$2")
importe=$(grep -o -E '\(import "[^"]+" "[^"]+"' <<<"$text" | sed -E 's/\(import "([^"]+)" "([^"]+)"/\1.\2/')
exporte=$(grep -o -E '\(export "[^"]+"' <<<"$text" | sed -E 's/\(export "([^"]+)"/\1/' | sort | tr '\n' ' ')
echo "$2 imports:" $importe
echo "$2 exports: $exporte"
fremde=$(grep -v '^wasi_snapshot_preview1\.' <<<"$importe" || true)
[ -z "$fremde" ] || { echo "not of WASI preview 1:" $fremde; exit 1; }
[ "$exporte" = "_start memory " ] || { echo "it should export its memory and _start alone"; exit 1; }
