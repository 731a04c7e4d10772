#!/usr/bin/env python3
"""A stand-in for a terminal window: runs a command on a new pseudo-terminal.

Called as Debian's x-terminal-emulator is, `-e COMMAND ARGS...`. What the
command writes to the terminal is appended to the file $TERMINAL_SCREEN;
bytes appended to the file $TERMINAL_KEYS are typed into it. It ends, as a
terminal window closes, when the command ends, with the command's exit code
(128 + N after signal N). $TERMINAL_ARGS, when set, receives the arguments.
"""
import os
import pty
import select
import signal
import sys


def main():
    args = sys.argv[1:]
    if os.environ.get("TERMINAL_ARGS"):
        with open(os.environ["TERMINAL_ARGS"], "a") as record:
            record.write("\0".join(args) + "\n")
    if len(args) < 2 or args[0] != "-e":
        print("usage: x-terminal-emulator -e COMMAND ARGS...", file=sys.stderr)
        return 2
    screen_path = os.environ["TERMINAL_SCREEN"]
    keys_path = os.environ["TERMINAL_KEYS"]
    open(keys_path, "ab").close()

    pid, master = pty.fork()
    if pid == 0:
        try:
            # A terminal's command starts with every signal at its default,
            # even when this one was started in the background of a script.
            for number in (signal.SIGINT, signal.SIGQUIT):
                signal.signal(number, signal.SIG_DFL)
            os.execvp(args[1], args[1:])
        finally:
            os._exit(127)

    typed = 0
    status = None
    with open(screen_path, "ab", buffering=0) as screen:
        while True:
            ready, _, _ = select.select([master], [], [], 0.05)
            if ready:
                try:
                    data = os.read(master, 4096)
                except OSError:  # EIO: no process has the terminal open any more
                    data = b""
                if data:
                    screen.write(data)
                    continue
                if status is None:
                    _, status = os.waitpid(pid, 0)
                break
            if status is not None:
                break  # the command ended and all it wrote is shown
            done, exited = os.waitpid(pid, os.WNOHANG)
            if done:
                status = exited  # one more pass reads what is left
                continue
            with open(keys_path, "rb") as keys:
                keys.seek(typed)
                new = keys.read()
            if new:
                os.write(master, new)
                typed += len(new)
    if os.WIFSIGNALED(status):
        return 128 + os.WTERMSIG(status)
    return os.WEXITSTATUS(status)

if __name__ == "__main__":
    sys.exit(main())
