#!/usr/bin/python3
"""Where a real menu reader places progman's published items.

    menu_places.py gmenu <menu file name>

Reads the applications menu named (for example gnome-applications.menu)
from the XDG folders of the environment, as the desktop's menu does, with
GNOME's menu library (libgnome-menu's GMenu, through python3-gi), and prints
one line per place an item published by progman shows:

    <submenu path>\t<desktop file id>\t<program, as the reader splits Exec>

Exit code 77 when the reader named is not installed (the caller skips),
2 when the menu cannot be read.
"""
import sys

PREFIX = "platform-progman-"


def gmenu_places(menu_file):
    try:
        import gi
        gi.require_version("GMenu", "3.0")
        from gi.repository import GLib, GMenu
    except (ImportError, ValueError) as missing:
        print("GMenu is not available: %s" % missing, file=sys.stderr)
        sys.exit(77)
    tree = GMenu.Tree.new(menu_file, GMenu.TreeFlags.NONE)
    if not tree.load_sync():
        sys.exit(2)
    places = []

    def walk(directory, path):
        iterator = directory.iter()
        while True:
            kind = iterator.next()
            if kind == GMenu.TreeItemType.INVALID:
                return
            if kind == GMenu.TreeItemType.DIRECTORY:
                sub = iterator.get_directory()
                walk(sub, path + [sub.get_name()])
            elif kind == GMenu.TreeItemType.ENTRY:
                entry = iterator.get_entry()
                if entry.get_desktop_file_id().startswith(PREFIX):
                    # GLib's own split of the Exec line, as a launch uses it.
                    argv = GLib.shell_parse_argv(entry.get_app_info().get_commandline())[1]
                    places.append(("/".join(path), entry.get_desktop_file_id(), argv[0]))

    walk(tree.get_root_directory(), [])
    return places


def main():
    if len(sys.argv) != 3 or sys.argv[1] != "gmenu":
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    for place in gmenu_places(sys.argv[2]):
        print("\t".join(place))


if __name__ == "__main__":
    main()
