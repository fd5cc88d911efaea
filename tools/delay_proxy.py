#!/usr/bin/env python3
"""A TCP relay that delays what it carries, both ways, keeping the order of the bytes.

    delay_proxy.py LISTEN_PORT TARGET_HOST TARGET_PORT [--delay MS] [--jitter MS] [--loss PCT]

Every chunk read from one side is written to the other DELAY ms later (plus normal jitter of
JITTER ms, never overtaking the chunk before it). LOSS is the share of chunks that cost a
retransmission: they wait a further 200 ms plus one round trip, as a lost TCP segment does.
For kernels without netem; tools/netns_play.sh runs one in each device's namespace.
"""
import argparse
import asyncio
import random


async def pipe(reader, writer, a):
    loop = asyncio.get_running_loop()
    queue = asyncio.Queue()

    async def send():
        while True:
            due, data = await queue.get()
            wait = due - loop.time()
            if wait > 0:
                await asyncio.sleep(wait)
            if not data:
                writer.close()
                return
            writer.write(data)
            await writer.drain()

    sender = asyncio.create_task(send())
    last = 0.0
    try:
        while True:
            data = await reader.read(65536)
            d = (a.delay + random.gauss(0, a.jitter)) / 1000 if a.jitter else a.delay / 1000
            if data and random.random() * 100 < a.loss:
                d += 0.2 + 2 * a.delay / 1000
            last = max(last, loop.time() + max(d, 0))
            await queue.put((last, data))
            if not data:
                break
    except ConnectionError:
        await queue.put((last, b""))
    await sender


async def serve(a):
    async def handle(r1, w1):
        try:
            r2, w2 = await asyncio.open_connection(a.host, a.port)
        except OSError:
            w1.close()
            return
        await asyncio.gather(pipe(r1, w2, a), pipe(r2, w1, a), return_exceptions=True)

    server = await asyncio.start_server(handle, "127.0.0.1", a.listen)
    async with server:
        await server.serve_forever()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("listen", type=int)
    p.add_argument("host")
    p.add_argument("port", type=int)
    p.add_argument("--delay", type=float, default=150)
    p.add_argument("--jitter", type=float, default=0)
    p.add_argument("--loss", type=float, default=0)
    asyncio.run(serve(p.parse_args()))


if __name__ == "__main__":
    main()
