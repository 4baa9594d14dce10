#!/usr/bin/env python3
"""The message-table generator refuses every kind of broken source and accepts the real one.

usage: generate_message_tables_test.py GENERATOR SOURCE
"""

import contextlib
import importlib.util
import io
import sys
import tempfile
import unittest
from pathlib import Path

GENERATOR = Path(sys.argv.pop(1))
SOURCE = Path(sys.argv.pop(1))

_spec = importlib.util.spec_from_file_location("generate_message_tables", GENERATOR)
generator = importlib.util.module_from_spec(_spec)
sys.modules[_spec.name] = generator
_spec.loader.exec_module(generator)

# (what is broken, text to replace, replacement, part of the expected message)
BREAKAGES = [
    ("a missing text", "es: Cancelar\n", "", "missing es text for cancel"),
    ("a Brazilian text outside its 37 keys", "pt: Projeto\n", "pt: Projeto\npt_BR: Projeto\n",
     "pt_BR must not define project"),
    ("a Spanish text where Russian shows", "[copy]\nen: Copy\n", "[copy]\nen: Copy\nes: Copiar\n",
     "es must not define copy"),
    ("a cat-speak text where Russian shows", "ru: Хронология\n", "ru: Хронология\nru_CAT: Мяу\n",
     "ru_CAT must not define timeline"),
    ("an unknown parameter", "ru: Готово {done} из {total}", "ru: Готово {done} из {totl}",
     "unknown parameter {totl}"),
    ("a missing parameter", "kk: {date} дейін", "kk: дейін", "parameter {date} is missing"),
    ("a parameter in a plain text", "en: Cancel\n", "en: Cancel {now}\n", "unknown parameter {now}"),
    ("a renamed parameter", "[goalDue(date: text)]", "[goalDue(day: text)]", "must be declared as"),
    ("an unbalanced brace", "en: #{id}", "en: #{id", "unbalanced brace"),
    ("a plural without other", "kk.other: {count} тіл", "kk.one: {count} тіл", "needs an `other` form"),
    ("a word that is no cat sound", "ru_CAT: Мяуууу мррррр", "ru_CAT: Мяуууу гав", "not one of the cat sounds"),
    ("a cat sound too few", "ru_CAT: Мур мррр мяу.\n\n[priorityLabel]", "ru_CAT: Мур мррр.\n\n[priorityLabel]",
     "replace each word by one cat sound"),
    ("a lost capital", "ru_CAT: Муррмяу мур мяу Мяуу!", "ru_CAT: Муррмяу мур мяу мяуу!", "start with a capital"),
    ("English left in a table", "kk: Тақырып", "kk: Theme", "kk text of theme is the English text"),
    ("a pair that must read alike", "[todoListEmpty]\nen: No todos available.\nes: No hay tareas.",
     "[todoListEmpty]\nen: No todos available.\nes: Sin tareas.", "todoListEmpty must equal noTodosAvailable"),
    ("a duplicate key", "[cancel]\n", "[cancel]\nen: Cancel\n\n[cancel]\n", "defined twice"),
    ("an unknown locale", "es: Cancelar\n", "es: Cancelar\nde: Abbrechen\n", "unknown locale 'de'"),
]


def run(text: str) -> tuple[int, str]:
    """Runs the generator on `text`; gives its exit code and what it reported."""
    with tempfile.TemporaryDirectory() as folder:
        source = Path(folder) / "MessageTables.txt"
        source.write_text(text, encoding="utf-8")
        errors = io.StringIO()
        with contextlib.redirect_stderr(errors):
            code = generator.main(["generate", str(source), str(Path(folder) / "out")])
        return code, errors.getvalue()


class GeneratorTest(unittest.TestCase):
    def test_accepts_the_real_tables(self):
        code, errors = run(SOURCE.read_text(encoding="utf-8"))
        self.assertEqual(code, 0, errors)

    def test_refuses_broken_tables(self):
        original = SOURCE.read_text(encoding="utf-8")
        for what, old, new, message in BREAKAGES:
            with self.subTest(what):
                self.assertIn(old, original)
                code, errors = run(original.replace(old, new, 1))
                self.assertEqual(code, 1, errors)
                self.assertIn(message, errors)
                self.assertIn("nothing generated", errors)


if __name__ == "__main__":
    unittest.main()
