#!/bin/sh
# Signs an update installer for the version it is offered as.
#
#   tools/sign-installer.sh <signing-key.pem> <installer> <version>
#
# Writes <installer>.vsig: the Ed25519 signature of
#   "ambertide-update-v1\n<version>\n<sha256 of the installer>\n"
# Publish it beside the installer (same address with ".vsig" appended) and
# offer exactly this version text from the update service.
set -eu
if [ $# -ne 3 ]; then
    echo "usage: $0 <signing-key.pem> <installer> <version>" >&2
    exit 2
fi
key=$1
installer=$2
version=$3
case $version in
    *"
"*) echo "$0: the version must be one line" >&2; exit 2 ;;
esac
digest=$(openssl dgst -sha256 -r "$installer" | cut -d' ' -f1)
message=$(mktemp)
trap 'rm -f "$message"' EXIT
printf 'ambertide-update-v1\n%s\n%s\n' "$version" "$digest" > "$message"
openssl pkeyutl -sign -rawin -inkey "$key" -in "$message" -out "$installer.vsig"
echo "signed $installer for version $version: $installer.vsig"
