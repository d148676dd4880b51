"""Decodes a GIF with Pillow for the web tests: prints JSON with its size, its
loop count and each frame's duration (ms) and RGB pixels (base64)."""
import base64
import json
import sys

from PIL import Image, ImageSequence

with Image.open(sys.argv[1]) as gif:
    frames = [{'duration': frame.info.get('duration'),
               'rgb': base64.b64encode(frame.convert('RGB').tobytes()).decode('ascii')}
              for frame in ImageSequence.Iterator(gif)]
    print(json.dumps({'format': gif.format, 'width': gif.width, 'height': gif.height,
                      'loop': gif.info.get('loop'), 'frames': frames}))
