#!/usr/bin/env bash
# Signs Windows programs and installers with Authenticode, in place, when a
# code-signing key is given from outside the tree; does nothing (and says so)
# otherwise. Never put a certificate, a key or a PIN in the tree.
#
# A key in a file:
#   IRG_SIGN_CERT=cert.pem IRG_SIGN_KEY=key.pem [IRG_SIGN_PASS=...] sign.sh FILE...
# A key on a token or an HSM, through its PKCS#11 module (and OpenSSL's pkcs11
# engine, Debian's libengine-pkcs11-openssl):
#   IRG_SIGN_PKCS11_MODULE=/usr/lib/.../module.so IRG_SIGN_PKCS11_URI='pkcs11:token=...;object=...'
#   [IRG_SIGN_CERT=cert.pem] [IRG_SIGN_PASS=PIN] sign.sh FILE...
# The certificate is the token's object of the same URI unless IRG_SIGN_CERT
# names a file (a chain with its intermediates); the PIN is IRG_SIGN_PASS or
# the URI's pin-value. Neither the PIN nor the URI is ever printed, nor put on
# a command line.
#
# IRG_SIGN_TSA=URL (several: separated by spaces) adds an RFC 3161 time stamp
# from that server, which keeps the signature valid after the certificate
# expires. Without it the signing time is SOURCE_DATE_EPOCH's when it is set,
# so that two signed builds of the same tree are the same bytes; a time stamp
# is the server's answer of the moment, new bytes every time.
set -euo pipefail
key=()
if [[ -n ${IRG_SIGN_PKCS11_MODULE:-} || -n ${IRG_SIGN_PKCS11_URI:-} ]]; then
    [[ -n ${IRG_SIGN_PKCS11_MODULE:-} && -n ${IRG_SIGN_PKCS11_URI:-} ]] || {
        echo "sign.sh: a token needs both IRG_SIGN_PKCS11_MODULE (its module) and IRG_SIGN_PKCS11_URI (its key)" >&2
        exit 2
    }
    [[ -f $IRG_SIGN_PKCS11_MODULE ]] || { echo "sign.sh: no PKCS#11 module at $IRG_SIGN_PKCS11_MODULE" >&2; exit 2; }
    uri=$IRG_SIGN_PKCS11_URI
    if [[ -n ${IRG_SIGN_CERT:-} ]]; then
        cert=(-certs "$IRG_SIGN_CERT")
    else
        # The certificate object beside the key: the same URI, of type cert.
        certUri=$(sed -E 's/([;?])type=[a-z-]+//; s/;$//' <<< "$uri")
        cert=(-pkcs11cert "$certUri;type=cert")
    fi
    key=(-pkcs11module "$IRG_SIGN_PKCS11_MODULE" "${cert[@]}" -key "$uri")
    how="the PKCS#11 token"
elif [[ -n ${IRG_SIGN_CERT:-} && -n ${IRG_SIGN_KEY:-} ]]; then
    key=(-certs "$IRG_SIGN_CERT" -key "$IRG_SIGN_KEY")
    how=$(basename "$IRG_SIGN_KEY")
else
    echo "unsigned: set IRG_SIGN_CERT and IRG_SIGN_KEY, or IRG_SIGN_PKCS11_MODULE and IRG_SIGN_PKCS11_URI, to sign $*"
    exit 0
fi
stamp=()
for url in ${IRG_SIGN_TSA:-}; do stamp+=(-ts "$url"); done
time=()
[[ -n ${SOURCE_DATE_EPOCH:-} ]] && time=(-time "$SOURCE_DATE_EPOCH")
for f in "$@"; do
    # The password or PIN through a pipe of this shell's own (printf is a
    # builtin): never in the arguments that ps shows.
    pass=()
    [[ -n ${IRG_SIGN_PASS:-} ]] && pass=(-readpass /dev/fd/3)
    status=0
    said=$(osslsigncode sign "${key[@]}" "${pass[@]}" "${time[@]}" "${stamp[@]}" -h sha256 \
        -n "Calcul I.R.G 2008" -in "$f" -out "$f.signed" 3< <(printf '%s' "${IRG_SIGN_PASS:-}") 2>&1) || status=$?
    if [[ $status -ne 0 || ! -s $f.signed ]]; then
        rm -f "$f.signed"
        # osslsigncode names what failed; the PIN is never in its messages,
        # the URI (which may hold one) is taken out.
        echo "sign.sh: signing $f failed:" >&2
        if [[ -n ${uri:-} ]]; then grep -vF -- "$uri" <<< "$said" >&2 || true; else echo "$said" >&2; fi
        exit 1
    fi
    mv "$f.signed" "$f"
    echo "signed: $f (with $how${stamp:+, time-stamped})"
done
