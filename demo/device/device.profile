# The demo device: a 240 x 320 Pocket PC on Windows Mobile 5.0.
osVersion=5.1
screenWidth=240
screenHeight=320
codePage=1252
