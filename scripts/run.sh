#!/usr/bin/env bash
# Starts the program of a release build folder with the sample network open.
# The program opens a copy in the build folder, so that saving it never
# changes a file of the checkout; a copy the user has changed is kept.
# Without a display the program says so in one line and fails.
set -euo pipefail
build=${1:-build/release}
sample="$build/ieee14.pf"
[ -e "$sample" ] || cp "$(dirname "$0")/../examples/ieee14.pf" "$sample"
exec "$build/app/tavrin" "$sample"
