#!/usr/bin/env bash
# Signs Windows programs and installers with Authenticode, in place, when a
# code-signing certificate is given from outside the tree; does nothing (and
# says so) otherwise. Never put a certificate or a key in the tree.
#   IRG_SIGN_CERT=cert.pem IRG_SIGN_KEY=key.pem [IRG_SIGN_PASS=...] sign.sh FILE...
# The signing time is SOURCE_DATE_EPOCH's when it is set, so that two signed
# builds of the same tree are the same bytes.
set -euo pipefail
if [[ -z ${IRG_SIGN_CERT:-} || -z ${IRG_SIGN_KEY:-} ]]; then
    echo "unsigned: set IRG_SIGN_CERT and IRG_SIGN_KEY to sign $*"
    exit 0
fi
pass=()
[[ -n ${IRG_SIGN_PASS:-} ]] && pass=(-pass "$IRG_SIGN_PASS")
time=()
[[ -n ${SOURCE_DATE_EPOCH:-} ]] && time=(-time "$SOURCE_DATE_EPOCH")
for f in "$@"; do
    osslsigncode sign -certs "$IRG_SIGN_CERT" -key "$IRG_SIGN_KEY" "${pass[@]}" "${time[@]}" -h sha256 \
        -n "Calcul I.R.G 2008" -in "$f" -out "$f.signed" > /dev/null
    mv "$f.signed" "$f"
    echo "signed: $f"
done
