#!/usr/bin/env python3
"""The arrows of app/features/README.md, read from the #include lines of app/.

- core/ knows no feature and no component, except the composition root (core/startup/, core/di/), which wires
  them together.
- components/ knows no feature.
- In every feature, presentation -> notifiers -> data: data/ (and the endpoint's protocol/ and tools/) never
  includes a notifiers/ or presentation/ header, and notifiers/ never a presentation/ header, of any feature.
- A feature reaches another only through its seams: the other's repository interfaces and data values (data/, not
  an ...Impl, which only composition files construct), its providers and notifiers (notifiers/), the header at its
  root, and the shared screen parts named in SHARED_PRESENTATION.

  check-layering.py <source folder>      checks app/ of that folder; exit 1 with one line per broken rule
  check-layering.py --self-test          shows that each rule catches what it is for
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
COMPOSITION_ROOT = ("core/startup/", "core/di/")
# Files outside core that build repositories themselves: the windowless endpoint's own composition.
COMPOSITION_FILES = {"features/mcp/tools/EndpointRepositories.cpp"}
DATA_LAYERS = {"data", "protocol", "tools"}
# Screen parts that other features' screens build on: shared value types and helpers, not screens.
SHARED_PRESENTATION = {
    "features/todo/presentation/ActiveStatuses.h",
    "features/todo/presentation/TaskProposal.h",
    "features/todo/presentation/TodoRowsModel.h",
    "features/todo/presentation/TodoPriorityIcon.h",
    "features/notification/presentation/AlertRequestNotification.h",
    "features/notification/presentation/NotificationAtSelectorModel.h",
}


def feature_and_layer(path):
    """("todo", "data") for features/todo/data/X.h, ("todo", "") for features/todo/X.h, None outside features."""
    parts = path.split("/")
    if len(parts) < 3 or parts[0] != "features":
        return None
    return parts[1], parts[2] if len(parts) > 3 else ""


def broken_rule(source, target):
    """Why `source` (a path under app/) may not include `target` (as written), or None."""
    if "/" not in target:
        return None  # a header beside it
    if source.startswith("core/"):
        if target.startswith(("features/", "components/")) and not source.startswith(COMPOSITION_ROOT):
            return "core knows features and components only in the composition root (core/startup, core/di)"
        return None
    if source.startswith("components/"):
        return "components know no feature" if target.startswith("features/") else None
    own, to = feature_and_layer(source), feature_and_layer(target)
    if own is None or to is None:
        return None
    (feature, layer), (other, other_layer) = own, to
    if layer in DATA_LAYERS and other_layer in ("notifiers", "presentation"):
        return f"{layer}/ never includes {other_layer}/"
    if layer == "notifiers" and other_layer == "presentation":
        return "notifiers/ never include presentation/"
    if feature == other:
        return None
    if other_layer == "data" and os.path.basename(target).endswith("Impl.h") and source not in COMPOSITION_FILES:
        return f"another feature's repository is reached through its interface, not {os.path.basename(target)}"
    if other_layer in ("", "data", "notifiers") or target in SHARED_PRESENTATION:
        return None
    return f"{other}/{other_layer} is not one of {other}'s seams (its data interfaces, notifiers, shared screen parts)"


def check(app):
    problems = []
    for root, _, files in os.walk(app):
        for name in sorted(files):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(root, name)
            source = os.path.relpath(path, app).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    match = INCLUDE.match(line)
                    if match:
                        why = broken_rule(source, match.group(1))
                        if why:
                            problems.append(f"app/{source}:{number}: includes \"{match.group(1)}\": {why}")
    return sorted(problems)


def self_test():
    cases = {
        # (file, include) -> broken?
        ("core/database/Db.cpp", "features/todo/data/TodoRepository.h"): True,
        ("core/ui/Thing.h", "components/routes/Navigator.h"): True,
        ("core/startup/AppMain.cpp", "features/todo/data/TodoRepositoryImpl.h"): False,
        ("components/routes/X.cpp", "features/todo/data/TodoRepository.h"): True,
        ("features/todo/data/Repo.cpp", "features/todo/presentation/TodoScreenModel.h"): True,
        ("features/todo/data/Repo.cpp", "features/todo/notifiers/TodoProviders.h"): True,
        ("features/kanban/notifiers/N.cpp", "features/todo/presentation/TodoTileModel.h"): True,
        ("features/mcp/tools/T.cpp", "features/mcp/presentation/McpSettingsModel.h"): True,
        ("features/kanban/presentation/K.h", "features/todo/presentation/TodoScreenModel.h"): True,
        ("features/kanban/presentation/K.h", "features/todo/presentation/ActiveStatuses.h"): False,
        ("features/kanban/notifiers/K.h", "features/todo/data/TodoRepository.h"): False,
        ("features/kanban/notifiers/K.h", "features/todo/data/TodoRepositoryImpl.h"): True,
        ("features/mcp/tools/EndpointRepositories.cpp", "features/todo/data/TodoRepositoryImpl.h"): False,
        ("features/todo/presentation/T.h", "features/project/notifiers/ActiveProjectNotifier.h"): False,
        ("features/todo/presentation/T.h", "features/todo/presentation/TodoTile.h"): False,
    }
    failures = [f"{case}: expected {'a' if broken else 'no'} complaint"
                for case, broken in cases.items() if (broken_rule(*case) is not None) != broken]
    # The walk over files: one bad include in a tree is found, with its line.
    with tempfile.TemporaryDirectory() as app:
        os.makedirs(os.path.join(app, "core", "ui"))
        with open(os.path.join(app, "core", "ui", "Bad.cpp"), "w") as f:
            f.write('#include <QObject>\n#include "core/ui/Good.h"\n#include "features/todo/data/TodoRepository.h"\n')
        found = check(app)
        if len(found) != 1 or not found[0].startswith("app/core/ui/Bad.cpp:3:"):
            failures.append(f"the walk found {found}")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    problems = check(os.path.join(sys.argv[1], "app"))
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) break the layering of app/features/README.md")
        return 1
    print("The includes of app/ follow the layering")
    return 0


if __name__ == "__main__":
    sys.exit(main())
