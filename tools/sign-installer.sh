#!/bin/sh
# Signs an update installer for the version it is offered as.
#
#   tools/sign-installer.sh <signing-key.pem> <installer> <version>
#
# Writes <installer>.vsig: the Ed25519 signature of
#   "ambertide-update-v1\n<version>\n<sha256 of the installer>\n"
# Publish it beside the installer (same address with ".vsig" appended) and
# offer exactly this version text from the update service.
#
# On any failure it says why, exits with a status other than 0 and writes no
# signature (an earlier <installer>.vsig stays as it was).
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
if [ ! -f "$installer" ] || [ ! -r "$installer" ]; then
    echo "$0: $installer is not a readable file" >&2
    exit 1
fi
# A name that starts with "-" is not taken for an option.
case $installer in
    -*) installer=./$installer ;;
esac
digest=$(openssl dgst -sha256 -r "$installer")
digest=${digest%% *}
case $digest in
    *[!0-9a-f]*) digest= ;;
esac
if [ ${#digest} -ne 64 ]; then
    echo "$0: no SHA-256 digest of $installer" >&2
    exit 1
fi
# The signature is written beside its place and renamed into it only once
# it is whole.
message=
signature=
trap 'rm -f ${message:+"$message"} ${signature:+"$signature"}' EXIT
message=$(mktemp)
signature=$(mktemp "$installer.vsig.XXXXXX")
printf 'ambertide-update-v1\n%s\n%s\n' "$version" "$digest" > "$message"
openssl pkeyutl -sign -rawin -inkey "$key" -in "$message" -out "$signature"
# The mode a file written here would have (mktemp makes it private).
chmod "$(umask -S)" "$signature"
chmod a-x "$signature"
mv -f "$signature" "$installer.vsig"
signature=
echo "signed $installer for version $version: $installer.vsig"
