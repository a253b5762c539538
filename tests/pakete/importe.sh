#!/usr/bin/env bash
# Fails when a Windows executable imports a DLL that a Windows machine does not bring with it, such as
# MinGW's own runtime (libstdc++-6.dll, libgcc_s_seh-1.dll, libwinpthread-1.dll).
#   importe.sh OBJDUMP PROGRAM.exe
set -euo pipefail
dlls=$("$1" -p "$2" | awk '/DLL Name:/ { print $3 }')
echo "$2 imports:" $dlls
fremde=$(echo "$dlls" | grep -v -i -x -E 'kernel32\.dll|msvcrt\.dll|ntdll\.dll|user32\.dll|advapi32\.dll|ucrtbase\.dll|api-ms-win-.*\.dll' || true)
if [ -n "$fremde" ]; then
    echo "not part of Windows:" $fremde
    exit 1
fi
