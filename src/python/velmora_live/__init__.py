"""velmora-live: drive lights and visuals from a beat clock, over OSC, sACN and Art-Net.

A companion of velmora built on its public API only; the command line is
`velmora-live` (see `velmora_live.cli`).
"""
