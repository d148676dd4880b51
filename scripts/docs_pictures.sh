#!/usr/bin/env bash
# The pictures in docs/ that drive makes, by the commands that make them: the
# README's frame and its recorded drive. The update script writes them into
# docs/; a test makes them afresh and compares.
#   scripts/docs_pictures.sh DRIVE FOLDER
set -euo pipefail
drive=$1 folder=$2
"$drive" png "$folder/scene.png" --frame 5 --scale 4
"$drive" gif "$folder/drive.gif" --frames 60 --steer weave --scale 2
