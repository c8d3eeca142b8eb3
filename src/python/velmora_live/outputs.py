"""The outputs: OSC bundles (python-osc), sACN (sacn, unicast) and Art-Net
(stupidArtnet, unicast ArtDmx; no ArtPoll is ever sent).

Every socket is non-blocking and every host is resolved once, when the
output opens, so a slow or failing receiver never holds up the frame loop: a
send that fails loses that frame, the first error is kept for the display and
the lost frames are counted.
"""

from __future__ import annotations

import socket
import time

from pythonosc.osc_bundle_builder import IMMEDIATELY, OscBundleBuilder
from pythonosc.osc_message_builder import OscMessageBuilder
from sacn import sACNsender
from sacn.sending.sender_socket_base import SenderSocketBase
from stupidArtnet import StupidArtnet

from .frames import Offset, OutputFrames
from .show import Output


class OutputError(Exception):
    """An output that cannot be opened."""


def _resolve(output: Output) -> str:
    try:
        infos = socket.getaddrinfo(output.host, output.port, socket.AF_INET, socket.SOCK_DGRAM)
    except OSError as exc:
        raise OutputError(f"output {output.name}: cannot resolve host {output.host!r} ({exc})") from exc
    return infos[0][4][0]


class Sender:
    """One output: sends frames, keeps its first error and counts lost frames."""

    def __init__(self, output: Output, frames: OutputFrames):
        self.output = output
        self.frames = frames
        self.ip = _resolve(output)
        self.sent = 0
        self.lost = 0
        self.error: str | None = None
        self.error_new = False

    def send(self, frame: int, pip: int, beat: float, bpm: float,
             offsets: list[list[Offset]]) -> None:
        try:
            self._send(frame, pip, beat, bpm, offsets)
            self.sent += 1
        except OSError as exc:
            self.lost += 1
            if self.error is None:
                self.error = f"output {self.output.name}: {exc}; its lost frames are counted"
                self.error_new = True

    def _send(self, frame, pip, beat, bpm, offsets) -> None:
        raise NotImplementedError

    def close(self) -> None:
        raise NotImplementedError


def _udp() -> socket.socket:
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    s.setblocking(False)
    return s


class OscSender(Sender):
    """One bundle per frame: /velmora/frame (iidd), then one message per fixture (fff)."""

    def __init__(self, output: Output, frames: OutputFrames):
        super().__init__(output, frames)
        self.sock = _udp()
        self.addresses = [[p.group.osc_address(k) for k in range(p.group.count)]
                          for p in frames.groups]

    def bundle(self, frame: int, pip: int, beat: float, bpm: float,
               offsets: list[list[Offset]]) -> bytes:
        b = OscBundleBuilder(IMMEDIATELY)
        m = OscMessageBuilder("/velmora/frame")
        m.add_arg(frame & 0x7FFFFFFF, "i")
        m.add_arg(pip, "i")
        m.add_arg(float(beat), "d")
        m.add_arg(float(bpm), "d")
        b.add_content(m.build())
        for addresses, values in zip(self.addresses, offsets):
            for address, (x, y, z) in zip(addresses, values):
                m = OscMessageBuilder(address)
                m.add_arg(x, "f")
                m.add_arg(y, "f")
                m.add_arg(z, "f")
                b.add_content(m.build())
        return b.build().dgram

    def _send(self, frame, pip, beat, bpm, offsets) -> None:
        self.sock.sendto(self.bundle(frame, pip, beat, bpm, offsets), (self.ip, self.output.port))

    def close(self) -> None:
        self.sock.close()


class _FrameSocket(SenderSocketBase):
    """A sacn sender socket driven by the frame loop rather than by a thread of
    its own: unicast to the show's host and port, broadcast only for universe
    discovery when the show turns it on, never multicast."""

    def __init__(self, ip: str, port: int, discovery: bool):
        super().__init__(listener=None)
        self.ip, self.port = ip, port
        self.sock = _udp()
        if discovery:
            self.sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)

    def start(self) -> None:
        pass

    def stop(self) -> None:
        self.sock.close()

    def tick(self) -> None:
        self._listener.on_periodic_callback(time.time())

    def send_unicast(self, data, destination: str) -> None:
        self.sock.sendto(bytes(data.getBytes()), (self.ip, self.port))

    def send_multicast(self, data, destination: str, ttl: int) -> None:
        raise OSError("sACN multicast is off: this output sends unicast only")

    def send_broadcast(self, data) -> None:
        self.sock.sendto(bytes(data.getBytes()), ("<broadcast>", self.port))


class SacnSender(Sender):
    def __init__(self, output: Output, frames: OutputFrames):
        super().__init__(output, frames)
        assert output.universe is not None
        self.sock = _FrameSocket(self.ip, output.port, output.discovery)
        self.sender = sACNsender(source_name="velmora-live", fps=output.rate,
                                 universeDiscovery=output.discovery, socket=self.sock)
        # sacn hands its socket the sender's handler as the listener to call
        self.sock._listener = self.sender._sender_handler
        self.sender.activate_output(output.universe)
        self.out = self.sender[output.universe]
        self.out.multicast = False
        self.out.destination = self.ip

    def _send(self, frame, pip, beat, bpm, offsets) -> None:
        self.out.dmx_data = bytes(self.frames.universe(offsets))
        self.sock.tick()

    def close(self) -> None:
        self.sender.stop()


class _ArtDmx(StupidArtnet):
    """stupidArtnet's ArtDmx packet, sent so that a failure raises instead of
    being printed."""

    def show(self) -> None:
        self.socket_client.sendto(bytes(self.packet_header) + bytes(self.buffer),
                                  (self.target_ip, self.port))


class ArtnetSender(Sender):
    def __init__(self, output: Output, frames: OutputFrames):
        super().__init__(output, frames)
        self.node = _ArtDmx(self.ip, output.universe, 512, output.rate, broadcast=False,
                            port=output.port)
        self.node.socket_client.setblocking(False)

    def _send(self, frame, pip, beat, bpm, offsets) -> None:
        self.node.buffer = self.frames.universe(offsets)
        self.node.show()

    def close(self) -> None:
        self.node.close()


KINDS = {"osc": OscSender, "sacn": SacnSender, "artnet": ArtnetSender}


def open_sender(output: Output, frames: OutputFrames) -> Sender:
    return KINDS[output.kind](output, frames)
