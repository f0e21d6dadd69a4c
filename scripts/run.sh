#!/usr/bin/env bash
# Starts the built program from the user's home folder: the save dialogs that
# propose a bare file name open there, while the books stay beside the program.
set -euo pipefail
program="$(cd "$(dirname "$0")/.." && pwd)/build/orviq"
cd "$HOME"
exec "$program" "$@"
