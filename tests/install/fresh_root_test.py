#!/usr/bin/env python3
"""The Debian package as a packager tries it: installed with apt (no recommends) into a fresh
minimal Debian root made by debootstrap, the game run there by a normal user (a script, a
short simulation, a save exported and imported, a script in the window under Xvfb), then
purged with the dependencies it brought, leaving nothing behind.

The minimal root is made once per suite and architecture and kept as a tarball in a cache
outside the build folder ($VERAVOZ_ROOT_CACHE, else $XDG_CACHE_HOME/veravoz-roots, else
~/.cache/veravoz-roots), with apt's downloads beside it, so later runs take a minute or two.
Exit 77 (skipped), saying why, where it cannot run: not root, no debootstrap, unshare or
chroot, or no Debian mirror to make the root from.

  fresh_root_test.py CPACK BUILD_DIR"""
import fcntl
import glob
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

from checks import FAILURES, fail, run

SKIP = 77
USER, UID = "player", 4242
# Left alone by the comparison of the root before the install and after the purge: the
# package manager's own records and caches, logs, and the player's home (a user's data is
# theirs; a purge never deletes it).
UNCOMPARED = ("proc/", "dev/", "sys/", "run/", "tmp/", "var/tmp/", "var/cache/", "var/log/",
              "var/lib/apt/", "var/lib/dpkg/", f"home/{USER}/", "root/")
# Files that installing and removing any package rewrites, as a purge leaves them.
REWRITTEN = {"etc/ld.so.cache"}


def skip(why):
    print(f"skipped: {why}")
    sys.exit(SKIP)


def host_release():
    info = {}
    with open("/etc/os-release") as f:
        for line in f:
            k, _, v = line.strip().partition("=")
            info[k] = v.strip('"')
    if info.get("ID") != "debian" or not info.get("VERSION_CODENAME"):
        skip(f"the host is not a Debian release with a code name ({info.get('PRETTY_NAME')})")
    return info["VERSION_CODENAME"]


def host_mirror():
    """The Debian mirror the host's apt uses (the package was built against its libraries)."""
    texts = []
    for path in ["/etc/apt/sources.list"] + sorted(glob.glob("/etc/apt/sources.list.d/*.sources")) + \
            sorted(glob.glob("/etc/apt/sources.list.d/*.list")):
        try:
            with open(path) as f:
                texts.append(f.read())
        except OSError:
            pass
    for text in texts:
        # deb822 "URIs: URL ..." or one-line "deb [options] URL suite ..."
        for uris in re.findall(r"^URIs:(.*)$|^deb\s+(?:\[[^\]]*\]\s+)?(\S+)", text, re.M):
            for uri in " ".join(uris).split():
                if uri.rstrip("/").endswith("/debian"):
                    return uri.rstrip("/")
    return "http://deb.debian.org/debian"


def cache_dir():
    base = os.environ.get("VERAVOZ_ROOT_CACHE")
    if not base:
        xdg = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
        base = os.path.join(xdg, "veravoz-roots")
    os.makedirs(base, exist_ok=True)
    return base


def sources(mirror, suite):
    security = mirror.rsplit("/debian", 1)[0] + "/debian-security"
    return (f"Types: deb\nURIs: {mirror}\nSuites: {suite} {suite}-updates\nComponents: main\n"
            f"Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n\n"
            f"Types: deb\nURIs: {security}\nSuites: {suite}-security\nComponents: main\n"
            f"Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg\n")


def in_root(root, archives, args, user=False, timeout=600, env=None):
    """Runs args inside root, with /proc and the apt download cache mounted in a mount
    namespace of its own (the mounts go with it, whatever happens)."""
    setup = ('mount -t proc proc "$1/proc" && mount --bind "$2" "$1/var/cache/apt/archives" && '
             'shift 2 && exec chroot "$@"')
    chroot = [f"--userspec={UID}:{UID}"] if user else []
    base = {"PATH": "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games", "LANG": "C.UTF-8"}
    if user:
        base.update(HOME=f"/home/{USER}", USER=USER, LOGNAME=USER)
    else:
        base.update(HOME="/root", DEBIAN_FRONTEND="noninteractive",
                    PATH="/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin")
    base.update(env or {})
    return run(["unshare", "--mount", "--propagation", "private", "sh", "-c", setup, "sh", root, archives]
               + chroot + [root, "env", "-i"] + [f"{k}={v}" for k, v in base.items()] + args,
               timeout=timeout)


def cached_root(cache, suite, arch, mirror):
    """The tarball of a fresh minbase root of this suite, made once (under a lock: parallel
    runs share the cache)."""
    tarball = os.path.join(cache, f"{suite}-{arch}-minbase.tar")
    with open(os.path.join(cache, "lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        if os.path.isfile(tarball):
            return tarball
        work = tempfile.mkdtemp(prefix="making-", dir=cache)
        try:
            root = os.path.join(work, "root")
            p = run(["debootstrap", "--variant=minbase", f"--arch={arch}", suite, root, mirror], timeout=1800)
            if p.returncode != 0:
                skip(f"debootstrap {suite} from {mirror} failed (no network to the mirror?):\n"
                     + (p.stdout + p.stderr)[-1500:])
            with open(os.path.join(root, "etc", "apt", "sources.list.d", "debian.sources"), "w") as f:
                f.write(sources(mirror, suite))
            sources_list = os.path.join(root, "etc", "apt", "sources.list")
            if os.path.exists(sources_list):
                os.remove(sources_list)
            for d in glob.glob(os.path.join(root, "var", "cache", "apt", "archives", "*.deb")):
                os.remove(d)
            p = run(["tar", "-C", root, "--numeric-owner", "-cf", tarball + ".part", "."], timeout=600)
            if p.returncode != 0:
                fail("tar of the fresh root", p)
                return None
            os.rename(tarball + ".part", tarball)
            return tarball
        finally:
            shutil.rmtree(work, ignore_errors=True)


def tree(root):
    """Every path in root outside UNCOMPARED, with what it is (so a changed link shows)."""
    found = {}
    for top, dirs, files in os.walk(root):
        rel_top = os.path.relpath(top, root)
        rel_top = "" if rel_top == "." else rel_top + "/"
        dirs[:] = [d for d in dirs if not (rel_top + d + "/").startswith(UNCOMPARED)]
        for name in dirs + files:
            rel = rel_top + name
            if rel.startswith(UNCOMPARED) or rel in REWRITTEN:
                continue
            path = os.path.join(top, name)
            found[rel] = os.readlink(path) if os.path.islink(path) else ("dir" if name in dirs else "file")
    return found


def packages(root, archives):
    p = in_root(root, archives, ["dpkg-query", "-W", "-f", "${Package}\\n"])
    return set(p.stdout.split())


def play_as_user(root, archives):
    """The installed game, run by a normal user: --version, a script, a short simulation, and a
    save written, exported, edited and imported into the user's own data folder."""
    home = os.path.join(root, "home", USER)
    if not os.path.isdir(home):
        return fail(f"no home folder for {USER} in the fresh root")
    with open(os.path.join(home, "boot.vz"), "w") as f:
        f.write("start\nwait 1\nexpect scene 0_CreaGiocatore\nexpect record roomLevel 1\n"
                "expect pref AlredyExtracted 1\n")
    with open(os.path.join(home, "rec.vz"), "w") as f:
        f.write("save nickname=Zoe coins=4242 roomLevel=2 smartphoneLevel=1 internetLevel=1 "
                "entertainmentLevel=1\n")
    for name in ("boot.vz", "rec.vz"):
        os.chown(os.path.join(home, name), UID, UID)

    def game(args, what, timeout=600):
        p = in_root(root, archives, ["sh", "-c", f'cd "$HOME" && exec "$@"', "sh"] + args,
                    user=True, timeout=timeout)
        if p.returncode != 0:
            fail(f"in the fresh root, as {USER}: {what}", p)
        return p

    p = game(["veravoz", "--version"], "veravoz --version")
    if not p.stdout.startswith("veravoz "):
        fail("veravoz --version printed no version", p)
    game(["veravoz", "script", "boot.vz"], "a script")
    if os.path.exists(os.path.join(home, ".local", "share", "veravoz")):
        fail("a script without --data-dir made the user's data folder")
    p = game(["veravoz", "simulate", "--days", "1", "--hours-per-day", "0.5"], "a short simulation")
    if "veravoz simulate: 1 day (" not in p.stderr:
        fail("the simulation's speed line does not say 1 day", p)
    game(["veravoz", "script", "rec.vz", "--data-dir", "made"], "a script writing a save")
    game(["veravoz", "export-save", "exported.json", "--data-dir", "made"], "export-save")
    try:
        with open(os.path.join(home, "exported.json")) as f:
            save = json.load(f)
    except (OSError, ValueError) as e:
        return fail(f"the exported save does not read: {e}")
    if save.get("coins") != 4242:
        fail(f"the exported save holds {save.get('coins')} coins, not 4242")
    save["coins"] = 987654
    with open(os.path.join(home, "edited.json"), "w") as f:
        json.dump(save, f)
    os.chown(os.path.join(home, "edited.json"), UID, UID)
    game(["veravoz", "import-save", "edited.json"], "import-save into the user's data folder")
    game(["veravoz", "export-save", "again.json"], "export-save from the user's data folder")
    try:
        with open(os.path.join(home, "again.json")) as f:
            again = json.load(f)
        if again.get("coins") != 987654 or again.get("nickname") != "Zoe":
            fail(f"the imported save came back as {again.get('nickname')!r} with {again.get('coins')} coins")
    except (OSError, ValueError) as e:
        fail(f"the save exported after the import does not read: {e}")
    folder = os.path.join(home, ".local", "share", "veravoz")
    if os.path.isdir(folder) and os.stat(folder).st_uid != UID:
        fail("the user's data folder does not belong to the user")


def window_as_user(root, archives):
    """The window, as the user sees it under Xvfb: a script played in it takes a screenshot of
    the player creation screen (the font and every library the window needs came with the
    package). Xvfb goes again with the game's purge."""
    p = in_root(root, archives, ["apt-get", "install", "-y", "-q", "--no-install-recommends", "xvfb", "xauth"],
                timeout=1200)
    if p.returncode != 0:
        return fail("apt-get install xvfb xauth in the fresh root", p)
    home = os.path.join(root, "home", USER)
    with open(os.path.join(home, "window.vz"), "w") as f:
        f.write("start\nwait 1\nexpect scene 0_CreaGiocatore\nscreenshot shot.png\nframes 3\n")
    os.chown(os.path.join(home, "window.vz"), UID, UID)
    p = in_root(root, archives, ["sh", "-c", 'cd "$HOME" && exec "$@"', "sh", "xvfb-run", "-a", "-s",
                                 "-screen 0 1280x720x24", "veravoz", "play", "--script", "window.vz", "--fast"],
                user=True, timeout=300, env={"SDL_AUDIODRIVER": "dummy", "SDL_RENDER_DRIVER": "software"})
    if p.returncode != 0:
        return fail(f"in the fresh root, as {USER}: play --script under Xvfb", p)
    try:
        with open(os.path.join(home, "shot.png"), "rb") as f:
            png = f.read()
    except OSError as e:
        return fail(f"the window wrote no screenshot: {e}", p)
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        return fail("the window's screenshot is not a PNG")
    # Something was drawn: the screen's pixels take many values, not one flat colour.
    data, at = b"", 8
    while at + 8 <= len(png):
        size, kind = struct.unpack(">I4s", png[at:at + 8])
        if kind == b"IDAT":
            data += png[at + 8:at + 8 + size]
        at += 12 + size
    try:
        values = len(set(zlib.decompress(data)))
    except zlib.error as e:
        return fail(f"the window's screenshot does not decompress: {e}")
    if values < 32:
        fail(f"the window's screenshot has {values} byte values: nothing was drawn")


def main():
    cpack, build = sys.argv[1], sys.argv[2]
    if os.geteuid() != 0:
        skip("making a Debian root and installing into it needs root")
    for tool in ("debootstrap", "unshare", "chroot", "tar"):
        if shutil.which(tool) is None:
            skip(f"{tool} is not installed (tools/install-deps.sh installs it)")
    p = run(["unshare", "--mount", "--propagation", "private", "true"])
    if p.returncode != 0:
        skip("no mount namespaces here (unshare --mount failed): " + p.stderr.strip())
    suite, mirror = host_release(), host_mirror()
    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    cache = cache_dir()
    archives = os.path.join(cache, f"{suite}-{arch}-archives")
    os.makedirs(os.path.join(archives, "partial"), exist_ok=True)
    tarball = cached_root(cache, suite, arch, mirror)
    if tarball is None:
        print("\n".join(FAILURES))
        return 1

    work = os.path.join(build, "fresh-root")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    try:
        p = run([cpack, "--config", os.path.join(build, "CPackConfig.cmake"), "-B", os.path.join(work, "deb")],
                timeout=600)
        debs = glob.glob(os.path.join(work, "deb", "*.deb"))
        if p.returncode != 0 or len(debs) != 1:
            fail("cpack", p)
            print("\n".join(FAILURES))
            return 1
        root = os.path.join(work, "root")
        os.makedirs(root)
        p = run(["tar", "-C", root, "--numeric-owner", "-xf", tarball], timeout=600)
        if p.returncode != 0:
            fail("unpacking the cached root", p)
            print("\n".join(FAILURES))
            return 1
        shutil.copy(debs[0], os.path.join(root, "tmp", "veravoz.deb"))
        p = in_root(root, archives, ["useradd", "--create-home", "--uid", str(UID), "--user-group",
                                     "--shell", "/bin/sh", USER])
        if p.returncode != 0:
            fail("useradd in the fresh root", p)
        p = in_root(root, archives, ["apt-get", "update", "-q"])
        if p.returncode != 0:
            skip("apt-get update in the fresh root failed (no network to the mirror?):\n" + p.stdout[-1500:] + p.stderr[-1500:])

        before, before_packages = tree(root), packages(root, archives)
        p = in_root(root, archives, ["apt-get", "install", "-y", "-q", "--no-install-recommends", "/tmp/veravoz.deb"],
                    timeout=1200)
        if p.returncode != 0:
            fail("apt-get install --no-install-recommends of the package", p)
        else:
            added = packages(root, archives) - before_packages
            print(f"installed with {len(added) - 1} packages it needs: {' '.join(sorted(added))}")
            dev = sorted(d for d in added if d.endswith("-dev") or d.endswith("-dbg"))
            if dev:
                fail(f"installing the game brought packages for developers: {dev}")
            for needed in ("veravoz", "ca-certificates"):
                if needed not in added:
                    fail(f"{needed} was not installed with the game (added: {sorted(added)})")
            if not os.path.isfile(os.path.join(root, "etc", "ssl", "certs", "ca-certificates.crt")):
                fail("no certificate bundle after installing the game without recommends")
            if not os.access(os.path.join(root, "usr", "games", "veravoz"), os.X_OK):
                fail("no /usr/games/veravoz in the fresh root")
            play_as_user(root, archives)
            window_as_user(root, archives)

        # Everything the game brought goes with it, also what a base package merely recommends
        # (apt recommends ca-certificates, and autoremove would keep it for that).
        p = in_root(root, archives, ["apt-get", "purge", "-y", "-q", "--autoremove",
                                     "-o", "APT::AutoRemove::RecommendsImportant=false",
                                     "-o", "APT::AutoRemove::SuggestsImportant=false", "veravoz", "xvfb", "xauth"])
        if p.returncode != 0:
            fail("apt-get purge --autoremove veravoz xvfb xauth", p)
        left_packages = packages(root, archives) - before_packages
        if left_packages:
            fail(f"packages left after the purge: {sorted(left_packages)}")
        after = tree(root)
        left = sorted(set(after.items()) - set(before.items()))
        gone = sorted(set(before.items()) - set(after.items()))
        if left:
            fail("left behind after the purge:\n  " + "\n  ".join(f"{p} ({k})" for p, k in left[:40]))
        if gone:
            fail("removed by the install and purge, though there before:\n  " +
                 "\n  ".join(f"{p} ({k})" for p, k in gone[:40]))
    finally:
        if not FAILURES:
            shutil.rmtree(work, ignore_errors=True)
    print("\n".join(FAILURES) if FAILURES else "fresh root: all checks passed")
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
