#!/usr/bin/env python3
"""Builds the C++ message tables of the seven locales from MessageTables.txt.

usage: generate_message_tables.py SOURCE OUTPUT_DIR

Writes OUTPUT_DIR/generated/AppLocalizations.{h,cpp} and OUTPUT_DIR/generated/AppLocalizationsObject.{h,cpp}.
Every rule below is checked before anything is written; any breach is reported as `file:line: message` and the
build stops. The rules are the contract between the tables and the screens, so they live here and not in the
source file, where a translator could loosen them by accident.
"""

from __future__ import annotations

import re
import sys
from dataclasses import dataclass, field
from pathlib import Path

LOCALES = ["en", "es", "kk", "pt", "ru", "pt_BR", "ru_CAT"]

# The tables that answer a key they have no text for, and from which table that answer comes.
FALLBACK = {"es": "ru", "kk": "ru", "pt": "ru", "pt_BR": "pt", "ru_CAT": "ru"}

# Class names of the tables; a variant table derives from its base table.
CLASS_NAMES = {
    "en": "AppLocalizationsEn",
    "es": "AppLocalizationsEs",
    "kk": "AppLocalizationsKk",
    "pt": "AppLocalizationsPt",
    "ru": "AppLocalizationsRu",
    "pt_BR": "AppLocalizationsPtBr",
    "ru_CAT": "AppLocalizationsRuCat",
}
CLASS_BASES = {"pt_BR": "pt", "ru_CAT": "ru"}

PLAIN_KEY_COUNT = 236

# Formatting keys and their parameters, in call order. Types: int, int64 (task ids) and text.
OPERATIONS = {
    "aiDownloadSize": [("size", "text")],
    "aiLanguages": [("count", "int")],
    "aiLanguagesAtLeast": [("count", "int")],
    "goalDue": [("date", "text")],
    "goalProgress": [("done", "int"), ("total", "int")],
    "id_number": [("id", "int64")],
    "mcpAddToFile": [("file", "text")],
    "reminderMissed": [("when", "text")],
    "selected": [("count", "int")],
    "startupDataFolderIsFile": [("path", "text")],
    "startupDiskFull": [("path", "text")],
    "startupFailedLog": [("path", "text")],
    "titleTooLong": [("max", "int")],
    "todoChangedElsewhere": [("fields", "text")],
    "today_time": [("time", "text")],
    "tomorrow_time": [("time", "text")],
    "yesterday_time": [("time", "text")],
    "version": [("appName", "text"), ("version", "text"), ("buildNumber", "text")],
}
PLURAL_KEYS = {"aiLanguages"}
PLURAL_FORMS = ["one", "few", "many", "other"]

# Spanish, Kazakh and Portuguese (and through Portuguese the Brazilian table) show the Russian text here.
RUSSIAN_IN_ES_KK_PT = {
    "aiChatActions", "aiChatCreateTasks", "aiChatDelete", "aiChatDismiss", "aiChatEmpty", "aiChatHint",
    "aiChatLinked", "aiChatNew", "aiChatProposedTasks", "aiChatRename", "aiChatsEmpty", "aiChatTaskMode",
    "aiChatTasksCreated", "appearance", "clearData", "clearDataDescription", "clearDataHold", "clearDataHoldHint",
    "copied", "copy", "dangerZone", "mcpAddToFile", "mcpClients", "mcpEndpoint", "mcpIntro", "mcpNeedsNode", "mcpNotRunning", "mcpPortTaken",
    "mcpRestartClient", "mcpRunInTerminal", "mcpTools", "mcpToolsList",
}

# The only keys with Brazilian texts of their own; every other key comes from the Portuguese table.
BRAZILIAN_OWN = {
    "aiChatDeleted", "aiChatInputLimit", "aiChatModelMissing", "aiChatTaskGone", "aiChatTooLong", "aiChatUndo",
    "aiDownloadCacheUnwritable", "aiDownloadRefused", "aiDownloadServerError", "aiDownloadStalled", "databaseInUse",
    "diskFull", "goalRenameFailed", "startupDataFolderIsFile", "startupDiskFull", "startupFailedLog",
    "todoChangedElsewhere",
    "aiCreatingTask", "aiDeleteFailed", "aiDescribeTaskHint", "aiDownload", "aiDownloadDamaged", "aiDownloadFailed", "aiDownloadNotFound", "aiDownloadSize", "aiInUseStatus",
    "aiLanguagesNotPublished", "aiModelFast", "aiNoMicrophone", "aiParseFailed", "aiSpeechModelsDescription", "aiSpeechUnavailable",
    "aiTaskModelsDescription", "allowNotificationsMessage", "cannot_be_empty", "createdAt", "delete", "delete_todo",
    "delete_todo_confirmation", "developers", "display", "noProjectsYet", "noTodosAvailable",
    "onboarding_features_description", "onboarding_features_title", "onboarding_get_started_description",
    "onboarding_permissions_title", "onboarding_welcome_description", "onboarding_welcome_title", "rateThisApp",
    "reset", "search", "selectTime", "settings", "showLabels", "status", "todoDeleteFailed", "todoDeletedElsewhere", "todoListEmpty",
    "todoSaveFailed", "views",
    "aiDownloadRedirectLoop", "aiDownloadTooLarge",
    "clearDataFailed", "projectSaveFailed", "statusSaveFailed",
}

# The keys the cat-speak table takes from Russian; it has its own text for all the others.
CAT_FROM_RUSSIAN = {
    "aiChatActions", "aiChatCreateTasks", "aiChatDelete", "aiChatDismiss", "aiChatEmpty", "aiChatHint",
    "aiChatLinked", "aiChatNew", "aiChatProposedTasks", "aiChatRename", "aiChatsEmpty", "aiChatTaskMode",
    "aiChatTasksCreated", "aiFilterAll", "aiSmartness", "appearance", "clearData", "clearDataDescription",
    "clearDataHold", "clearDataHoldHint", "copied", "copy", "dangerZone", "goalDue", "goalNameHint", "goalNext",
    "goalProgress", "goalReached", "goalRename", "goalRenameFailed", "goals", "goalsEmpty", "id_number", "mcp",
    "mcpAddToFile", "mcpClients", "mcpEndpoint", "mcpIntro", "mcpNeedsNode", "mcpNotRunning", "mcpPortTaken", "mcpRestartClient", "mcpRunInTerminal",
    "mcpTools", "mcpToolsList", "priorityHeader", "startupDataFolderIsFile", "startupDiskFull", "startupFailedTitle",
    "timeline",
    "timelineAll", "timelineDay", "timelineEmpty", "timelineMonth", "timelineMoved", "timelineNoGoal", "timelineNone",
    "timelineNoStatus", "timelineProjects", "timelineStatuses", "timelineUndo", "timelineWeek", "version",
}

# Cat-speak turns every Russian word into one of these sounds; the assistant's texts, `manualTab` and `support`
# are free rewrites instead.
CAT_SOUNDS = {"мур", "мяу", "мррр", "мяуу", "мурмур", "муррмяу", "мяуууу", "мррррр"}
CAT_FREE_KEYS = {"manualTab", "support"}
CAT_FREE_PREFIX = "ai"

# Pairs of keys that screens use separately but that read the same in every table, or differ only where named.
EQUAL_PAIRS = [("createTodo", "createTodoTitle", set()), ("noTodosAvailable", "todoListEmpty", set()),
               ("priorityLabel", "priorityHeader", {"ru_CAT"})]

CPP_KEYWORDS = {"delete", "new", "default", "switch", "case", "class", "operator", "this", "template", "union",
                "register", "export", "namespace", "private", "public", "protected", "virtual", "friend"}

HEADER_RE = re.compile(r"^\[(?P<name>[A-Za-z_][A-Za-z0-9_]*)(?:\((?P<params>[^)]*)\))?(?P<plural> plural)?\]$")
ENTRY_RE = re.compile(r"^(?P<locale>[A-Za-z_]+)(?:\.(?P<form>[a-z]+))?: (?P<text>.*)$")
PLACEHOLDER_RE = re.compile(r"\{([^{}]*)\}")
WORD_RE = re.compile(r"[^\W\d_]+")


@dataclass
class Entry:
    text: str
    line: int


@dataclass
class Message:
    name: str
    line: int
    params: list[tuple[str, str]] | None  # None for a plain key
    plural: bool
    # texts[locale][form]; plain and non-plural keys use the form "other"
    texts: dict[str, dict[str, Entry]] = field(default_factory=dict)
    same_as_english: set[str] = field(default_factory=set)

    @property
    def is_operation(self) -> bool:
        return self.params is not None


class Errors:
    def __init__(self, path: str):
        self.path = path
        self.items: list[str] = []

    def add(self, line: int, message: str) -> None:
        self.items.append(f"{self.path}:{line}: {message}")


def parse(path: Path, errors: Errors) -> list[Message]:
    messages: list[Message] = []
    by_name: dict[str, Message] = {}
    current: Message | None = None
    last: Entry | None = None
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), start=1):
        line = raw.rstrip("\n")
        if not line.strip() or line.startswith("#"):
            last = None if not line.strip() else last
            continue
        if line.startswith("|"):
            if last is None:
                errors.add(number, "a continuation line must follow a text")
                continue
            piece = line[1:].removeprefix(" ")
            if piece != piece.strip() or not piece:
                errors.add(number, "a continuation line has no text or spaces at its ends")
            last.text += "\n" + piece
            continue
        if line.startswith("["):
            last = None
            match = HEADER_RE.match(line)
            if not match:
                errors.add(number, f"malformed key header {line!r}")
                current = None
                continue
            params = None
            if match["params"] is not None:
                params = []
                for part in filter(None, (p.strip() for p in match["params"].split(","))):
                    pname, _, ptype = (s.strip() for s in part.partition(":"))
                    params.append((pname, ptype))
            current = Message(match["name"], number, params, bool(match["plural"]))
            if current.name in by_name:
                errors.add(number, f"key {current.name} is defined twice (first on line {by_name[current.name].line})")
            by_name[current.name] = current
            messages.append(current)
            continue
        if current is None:
            errors.add(number, "text outside a key block")
            continue
        if line.startswith("same-as-en:"):
            current.same_as_english |= set(line.partition(":")[2].split())
            last = None
            continue
        match = ENTRY_RE.match(line)
        if not match:
            errors.add(number, f"expected `locale: text`, got {line!r}")
            continue
        locale, form, text = match["locale"], match["form"], match["text"]
        if locale not in LOCALES:
            errors.add(number, f"unknown locale {locale!r}")
            continue
        if form is not None and not current.plural:
            errors.add(number, f"{current.name} has no plural forms, but {locale}.{form} is given")
        form = form or "other"
        if form not in PLURAL_FORMS:
            errors.add(number, f"unknown plural form {form!r} (allowed: {', '.join(PLURAL_FORMS)})")
        if text != text.strip() or not text:
            errors.add(number, f"{locale} text of {current.name} is empty or has spaces at its ends")
        forms = current.texts.setdefault(locale, {})
        if form in forms:
            errors.add(number, f"{locale} text of {current.name} is given twice")
        last = Entry(text, number)
        forms[form] = last
    return messages


def owns(locale: str, key: str) -> bool:
    """Whether the table of `locale` must carry its own text for `key`."""
    if locale in ("es", "kk", "pt"):
        return key not in RUSSIAN_IN_ES_KK_PT
    if locale == "pt_BR":
        return key in BRAZILIAN_OWN
    if locale == "ru_CAT":
        return key not in CAT_FROM_RUSSIAN
    return True


def resolve(message: Message, locale: str) -> dict[str, Entry] | None:
    while locale is not None:
        if locale in message.texts:
            return message.texts[locale]
        locale = FALLBACK.get(locale)
    return None


def check_cat_speak(message: Message, errors: Errors) -> None:
    cat = message.texts["ru_CAT"]
    russian = message.texts.get("ru", {})
    for form, entry in cat.items():
        source = russian.get(form) or russian.get("other")
        if source is None:
            continue
        # Parameters are no words: mask them before comparing.
        cat_text, ru_text = PLACEHOLDER_RE.sub("{}", entry.text), PLACEHOLDER_RE.sub("{}", source.text)
        cat_words, ru_words = WORD_RE.findall(cat_text), WORD_RE.findall(ru_text)
        if WORD_RE.sub("", cat_text) != WORD_RE.sub("", ru_text) or len(cat_words) != len(ru_words):
            errors.add(entry.line, f"ru_CAT {message.name}: keep the spaces, punctuation, digits and parameters "
                                   f"of the Russian text {source.text!r} and replace each word by one cat sound")
            continue
        for cat_word, ru_word in zip(cat_words, ru_words):
            if cat_word.lower() not in CAT_SOUNDS:
                errors.add(entry.line, f"ru_CAT {message.name}: {cat_word!r} is not one of the cat sounds")
            elif cat_word[0].isupper() != ru_word[0].isupper() or cat_word[1:] != cat_word[1:].lower():
                errors.add(entry.line, f"ru_CAT {message.name}: {cat_word!r} must start with a capital exactly "
                                       f"where {ru_word!r} does")


def validate(messages: list[Message], errors: Errors) -> None:
    names = {m.name for m in messages}
    plain = [m for m in messages if not m.is_operation]
    if len(plain) != PLAIN_KEY_COUNT:
        errors.add(1, f"expected {PLAIN_KEY_COUNT} plain keys, found {len(plain)}")
    for name, params in OPERATIONS.items():
        if name not in names:
            errors.add(1, f"missing formatting key {name}({', '.join(p for p, _ in params)})")
    for lst, label in ((RUSSIAN_IN_ES_KK_PT, "Russian-text"), (BRAZILIAN_OWN, "Brazilian"),
                       (CAT_FROM_RUSSIAN, "cat-speak fallback")):
        for name in sorted(lst - names):
            errors.add(1, f"{label} list names {name}, which is not a key")

    for m in messages:
        if m.is_operation:
            expected = OPERATIONS.get(m.name)
            if expected is None:
                errors.add(m.line, f"{m.name} takes parameters but is not a formatting key")
            elif m.params != expected:
                want = ", ".join(f"{p}: {t}" for p, t in expected)
                errors.add(m.line, f"{m.name} must be declared as [{m.name}({want})]")
            if m.plural != (m.name in PLURAL_KEYS):
                errors.add(m.line, f"{m.name}: plural marker {'missing' if not m.plural else 'not allowed'}")
        elif m.name in OPERATIONS:
            errors.add(m.line, f"{m.name} is a formatting key and needs its parameters")

        for locale in LOCALES:
            has = locale in m.texts
            if owns(locale, m.name) and not has:
                errors.add(m.line, f"missing {locale} text for {m.name}")
            elif has and not owns(locale, m.name):
                where = FALLBACK[locale]
                errors.add(m.texts[locale]["other" if "other" in m.texts[locale] else next(iter(m.texts[locale]))]
                           .line, f"{locale} must not define {m.name}: it shows the {where} text")

        param_names = {p for p, _ in (m.params or [])}
        for locale, forms in m.texts.items():
            if m.plural and "other" not in forms:
                errors.add(m.line, f"{locale} {m.name} needs an `other` form")
            for form, entry in forms.items():
                found = PLACEHOLDER_RE.findall(entry.text)
                stray = PLACEHOLDER_RE.sub("", entry.text)
                if "{" in stray or "}" in stray:
                    errors.add(entry.line, f"{locale} {m.name}: unbalanced brace")
                for p in found:
                    if p not in param_names:
                        errors.add(entry.line, f"{locale} {m.name}: unknown parameter {{{p}}}")
                for p in param_names - set(found):
                    errors.add(entry.line, f"{locale} {m.name}: parameter {{{p}}} is missing")

        english = m.texts.get("en", {})
        for locale, forms in m.texts.items():
            if locale == "en":
                continue
            same = any(forms[f].text == english[f].text for f in forms if f in english)
            if same and locale not in m.same_as_english:
                errors.add(m.line, f"{locale} text of {m.name} is the English text; translate it or list "
                                   f"{locale} under same-as-en")
            elif not same and locale in m.same_as_english:
                errors.add(m.line, f"{m.name}: same-as-en names {locale}, whose text differs from English")

        if "ru_CAT" in m.texts and m.name not in CAT_FREE_KEYS and not m.name.startswith(CAT_FREE_PREFIX):
            check_cat_speak(m, errors)

    by_name = {m.name: m for m in messages}
    for a, b, differing in EQUAL_PAIRS:
        if a not in by_name or b not in by_name:
            continue
        for locale in LOCALES:
            ta, tb = resolve(by_name[a], locale), resolve(by_name[b], locale)
            if ta is None or tb is None:
                continue
            equal = ta["other"].text == tb["other"].text
            if equal == (locale in differing):
                verb = "differ from" if locale in differing else "equal"
                errors.add(by_name[b].line, f"{locale}: {b} must {verb} {a}")


# ---- C++ output -------------------------------------------------------------------------------------------------


def cpp_string(text: str) -> str:
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ord(ch) < 0x20:
            out.append(f"\\x{ord(ch):02x}")
        else:
            out.append(ch)
    return "".join(out)


def view(text: str | None) -> str:
    if text is None:
        return "QStringView()"
    units = len(text.encode("utf-16-le")) // 2
    return f'QStringView(u"{cpp_string(text)}", {units})'


def accessor(name: str) -> str:
    return name + "_" if name in CPP_KEYWORDS else name


def cpp_type(ptype: str) -> str:
    return {"int": "int", "int64": "qint64", "text": "const QString&"}[ptype]


def signature(m: Message) -> str:
    return ", ".join(f"{cpp_type(t)} {p}" for p, t in m.params)


def argument_texts(m: Message) -> str:
    return ", ".join(f"QString::number({p})" if t != "text" else p for p, t in m.params)


def english_comment(m: Message) -> str:
    en = m.texts["en"]
    if m.plural:
        return "; ".join(f'{f}: "{en[f].text}"' for f in PLURAL_FORMS if f in en)
    return '"' + en["other"].text.replace("\n", "\\n") + '"'


def emit_header(messages: list[Message]) -> str:
    out = [
        "// Generated from MessageTables.txt by generate_message_tables.py. Edit the source file, not this one.",
        "#pragma once",
        "",
        "#include <QString>",
        "#include <QStringView>",
        "#include <memory>",
        "#include <optional>",
        "",
        "class QObject;",
        "",
        "namespace vellora {",
        "",
        "struct MessageTable;",
        "",
        "// Every message key, plain texts and formatting operations, in the order of the source file.",
        "enum class MessageKey : int {",
    ]
    out += [f"  {accessor(m.name)}," for m in messages]
    out += [
        "};",
        f"inline constexpr int kMessageKeyCount = {len(messages)};",
        "",
        "// The message table of one locale: one text per plain key and one operation per formatting key. A table",
        "// never changes; a switch of locale replaces it as a whole. Numbers are written in plain decimal digits.",
        "class AppLocalizations {",
        " public:",
        "  virtual ~AppLocalizations() = default;",
        "  AppLocalizations(const AppLocalizations&) = delete;",
        "  AppLocalizations& operator=(const AppLocalizations&) = delete;",
        "",
        "  // The table that the localization scope of `context` (a QML object or its engine) holds, or null when",
        "  // `context` lies in no scope.",
        "  [[nodiscard]] static std::shared_ptr<const AppLocalizations> of(const QObject* context);",
        "",
        "  // The canonical name of the table's locale: \"en\", \"es\", \"kk\", \"pt\", \"ru\", \"pt_BR\" or \"ru_CAT\".",
        "  [[nodiscard]] const QString& localeName() const { return localeName_; }",
        "",
        "  // The text of a plain key; for a formatting key its template, {placeholders} unfilled (the `other` form",
        "  // of a plural).",
        "  [[nodiscard]] QString text(MessageKey key) const;",
        "  // The locale name of the table whose own text answers `key`: this table's, or the one it falls back on.",
        "  [[nodiscard]] QString answeringLocale(MessageKey key) const;",
        "",
        "  [[nodiscard]] static std::optional<MessageKey> keyNamed(QStringView name);",
        "  [[nodiscard]] static QString keyName(MessageKey key);",
        "  [[nodiscard]] static bool isFormatting(MessageKey key);",
        "",
    ]
    for m in messages:
        if m.is_operation:
            continue
        out.append(f"  // {english_comment(m)}")
        out.append(f"  [[nodiscard]] QString {accessor(m.name)}() const {{ return text(MessageKey::{accessor(m.name)}); }}")
    out.append("")
    for m in messages:
        if not m.is_operation:
            continue
        out.append(f"  // {english_comment(m)}")
        out.append(f"  [[nodiscard]] QString {accessor(m.name)}({signature(m)}) const;")
    out += [
        "",
        " protected:",
        "  explicit AppLocalizations(const MessageTable& table);",
        "",
        " private:",
        "  [[nodiscard]] const MessageTable& owner(MessageKey key) const;",
        "",
        "  const MessageTable& table_;",
        "  QString localeName_;",
        "};",
        "",
    ]
    for locale in LOCALES:
        cls = CLASS_NAMES[locale]
        base = CLASS_NAMES[CLASS_BASES[locale]] if locale in CLASS_BASES else "AppLocalizations"
        derived = locale in CLASS_BASES.values()
        out.append(f"// The {locale} table.")
        out.append(f"class {cls} {'' if derived else 'final '}: public {base} {{")
        out.append(" public:")
        out.append(f"  {cls}();")
        if derived:
            out.append("")
            out.append(" protected:")
            out.append(f"  explicit {cls}(const MessageTable& table);")
        out.append("};")
        out.append("")
    out.append("}  // namespace vellora")
    out.append("")
    return "\n".join(out)


def table_ident(locale: str) -> str:
    return "k" + "".join(part.capitalize() for part in locale.lower().split("_"))


def emit_source(messages: list[Message]) -> str:
    plural_keys = [m for m in messages if m.plural]
    out = [
        "// Generated from MessageTables.txt by generate_message_tables.py. Edit the source file, not this one.",
        '#include "generated/AppLocalizations.h"',
        "",
        '#include "features/localizations/data/MessageFormat.h"',
        '#include "features/localizations/data/MessageTable.h"',
        "",
        "#include <QHash>",
        "",
        "namespace vellora {",
        "",
        "namespace {",
        "",
        "constexpr QStringView kKeyNames[] = {",
    ]
    out += [f"    {view(m.name)}," for m in messages]
    out += ["};", "", "constexpr bool kIsFormatting[] = {"]
    out += [f"    {'true' if m.is_operation else 'false'},  // {m.name}" for m in messages]
    out += ["};", ""]
    for m in messages:
        if m.is_operation:
            names = ", ".join(view(p) for p, _ in m.params)
            out.append(f"constexpr QStringView k{m.name[0].upper() + m.name[1:]}Params[] = {{{names}}};")
    out.append("")
    for locale in LOCALES:
        ident = table_ident(locale)
        out.append(f"constexpr QStringView {ident}Texts[] = {{")
        for m in messages:
            entry = m.texts.get(locale, {}).get("other")
            out.append(f"    {view(entry.text if entry else None)},  // {m.name}")
        out.append("};")
        out.append(f"constexpr PluralForms {ident}Plurals[] = {{")
        for m in plural_keys:
            forms = m.texts.get(locale, {})
            parts = ", ".join(view(forms[f].text if f in forms else None) for f in ("one", "few", "many"))
            out.append(f"    {{{parts}}},  // {m.name}")
        if not plural_keys:
            out.append("    {},")
        out.append("};")
        out.append("")
    out.append("}  // namespace")
    out.append("")
    # Tables in fallback order, so that every table is defined before the tables that fall back on it.
    ordered = [loc for loc in LOCALES if loc not in FALLBACK]
    while len(ordered) < len(LOCALES):
        ordered += [loc for loc in LOCALES if loc not in ordered and FALLBACK[loc] in ordered]
    for locale in ordered:
        ident = table_ident(locale)
        fallback = f"&messagetables::{table_ident(FALLBACK[locale])}" if locale in FALLBACK else "nullptr"
        out.append(f"namespace messagetables {{")
        out.append(f"constexpr MessageTable {ident}{{{view(locale)}, {fallback}, {ident}Texts, {ident}Plurals}};")
        out.append("}  // namespace messagetables")
    out.append("")
    out += [
        "AppLocalizations::AppLocalizations(const MessageTable& table)",
        "    : table_(table), localeName_(table.localeName.toString()) {}",
        "",
        "const MessageTable& AppLocalizations::owner(MessageKey key) const {",
        "  const MessageTable* table = &table_;",
        "  while (table->texts[int(key)].isNull() && table->fallback != nullptr) table = table->fallback;",
        "  return *table;",
        "}",
        "",
        "QString AppLocalizations::text(MessageKey key) const {",
        "  // The texts are static data: a plain key hands out a view of them without copying.",
        "  const QStringView text = owner(key).texts[int(key)];",
        "  return QString::fromRawData(reinterpret_cast<const QChar*>(text.utf16()), text.size());",
        "}",
        "",
        "QString AppLocalizations::answeringLocale(MessageKey key) const { return owner(key).localeName.toString(); }",
        "",
        "std::optional<MessageKey> AppLocalizations::keyNamed(QStringView name) {",
        "  static const QHash<QStringView, MessageKey> keys = [] {",
        "    QHash<QStringView, MessageKey> map;",
        "    for (int i = 0; i < kMessageKeyCount; ++i) map.insert(kKeyNames[i], MessageKey(i));",
        "    return map;",
        "  }();",
        "  const auto it = keys.constFind(name);",
        "  if (it == keys.constEnd()) return std::nullopt;",
        "  return *it;",
        "}",
        "",
        "QString AppLocalizations::keyName(MessageKey key) { return kKeyNames[int(key)].toString(); }",
        "",
        "bool AppLocalizations::isFormatting(MessageKey key) { return kIsFormatting[int(key)]; }",
        "",
    ]
    for m in messages:
        if not m.is_operation:
            continue
        params = f"k{m.name[0].upper() + m.name[1:]}Params"
        out.append(f"QString AppLocalizations::{accessor(m.name)}({signature(m)}) const {{")
        out.append(f"  const MessageTable& table = owner(MessageKey::{accessor(m.name)});")
        if m.plural:
            index = plural_keys.index(m)
            count = m.params[0][0]
            out.append(f"  const QStringView form = MessageFormat::pluralForm(table.localeName, {count}, "
                       f"table.texts[int(MessageKey::{accessor(m.name)})], table.plurals[{index}]);")
            out.append(f"  return MessageFormat::fill(form, {params}, {{{argument_texts(m)}}});")
        else:
            out.append(f"  return MessageFormat::fill(table.texts[int(MessageKey::{accessor(m.name)})], {params}, "
                       f"{{{argument_texts(m)}}});")
        out.append("}")
        out.append("")
    for locale in LOCALES:
        cls = CLASS_NAMES[locale]
        base = CLASS_NAMES[CLASS_BASES[locale]] if locale in CLASS_BASES else "AppLocalizations"
        ident = table_ident(locale)
        out.append(f"{cls}::{cls}() : {base}(messagetables::{ident}) {{}}")
        if locale in CLASS_BASES.values():
            out.append(f"{cls}::{cls}(const MessageTable& table) : {base}(table) {{}}")
    out.append("")
    out.append("}  // namespace vellora")
    out.append("")
    return "\n".join(out)


def emit_object_header(messages: list[Message]) -> str:
    out = [
        "// Generated from MessageTables.txt by generate_message_tables.py. Edit the source file, not this one.",
        "#pragma once",
        "",
        '#include "generated/AppLocalizations.h"',
        "",
        "#include <QObject>",
        "#include <QString>",
        "#include <QtQml/qqmlregistration.h>",
        "#include <memory>",
        "",
        "namespace vellora {",
        "",
        "// One message table as QML sees it: a constant property per plain key, an invokable per formatting key and",
        "// text(key) for keys chosen at run time. A switch of locale hands QML a new object, so bindings that read",
        "// it through LocaleChanger.localizations follow every switch.",
        "class AppLocalizationsObject : public QObject {",
        "  Q_OBJECT",
        "  QML_ELEMENT",
        '  QML_UNCREATABLE("Read it from LocaleChanger.localizations")',
        "  Q_PROPERTY(QString localeName READ localeName CONSTANT)",
    ]
    for m in messages:
        if not m.is_operation:
            out.append(f"  Q_PROPERTY(QString {m.name} READ {accessor(m.name)} CONSTANT)")
    out += [
        "",
        " public:",
        "  explicit AppLocalizationsObject(std::shared_ptr<const AppLocalizations> table, QObject* parent = nullptr);",
        "",
        "  [[nodiscard]] const AppLocalizations& table() const { return *table_; }",
        "  [[nodiscard]] QString localeName() const { return table_->localeName(); }",
        "  // The text of a plain key by name; an unknown name is logged and shows as itself.",
        "  Q_INVOKABLE QString text(const QString& key) const;",
        "",
    ]
    for m in messages:
        if not m.is_operation:
            out.append(f"  [[nodiscard]] QString {accessor(m.name)}() const {{ return table_->{accessor(m.name)}(); }}")
    out.append("")
    for m in messages:
        if m.is_operation:
            sig = signature(m)
            args = ", ".join(p for p, _ in m.params)
            out.append(f"  Q_INVOKABLE QString {accessor(m.name)}({sig}) const {{ return table_->{accessor(m.name)}"
                       f"({args}); }}")
    out += [
        "",
        " private:",
        "  std::shared_ptr<const AppLocalizations> table_;",
        "};",
        "",
        "}  // namespace vellora",
        "",
    ]
    return "\n".join(out)


def emit_object_source() -> str:
    return "\n".join([
        "// Generated from MessageTables.txt by generate_message_tables.py. Edit the source file, not this one.",
        '#include "generated/AppLocalizationsObject.h"',
        "",
        "#include <QDebug>",
        "",
        "namespace vellora {",
        "",
        "AppLocalizationsObject::AppLocalizationsObject(std::shared_ptr<const AppLocalizations> table, QObject* parent)",
        "    : QObject(parent), table_(std::move(table)) {}",
        "",
        "QString AppLocalizationsObject::text(const QString& key) const {",
        "  const std::optional<MessageKey> found = AppLocalizations::keyNamed(key);",
        "  if (!found || AppLocalizations::isFormatting(*found)) {",
        '    qWarning().noquote() << "No plain message key" << key << "in the message tables";',
        "    return key;",
        "  }",
        "  return table_->text(*found);",
        "}",
        "",
        "}  // namespace vellora",
        "",
    ])


def write_if_changed(path: Path, text: str) -> None:
    # Unchanged output keeps its time stamp, so editing one text recompiles only what must be.
    if path.exists() and path.read_text(encoding="utf-8") == text:
        return
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def main(argv: list[str]) -> int:
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    source, out_dir = Path(argv[1]), Path(argv[2])
    errors = Errors(str(source))
    messages = parse(source, errors)
    validate(messages, errors)
    if errors.items:
        print("\n".join(errors.items), file=sys.stderr)
        print(f"{len(errors.items)} problem(s) in the message tables; nothing generated.", file=sys.stderr)
        return 1
    generated = out_dir / "generated"
    write_if_changed(generated / "AppLocalizations.h", emit_header(messages))
    write_if_changed(generated / "AppLocalizations.cpp", emit_source(messages))
    write_if_changed(generated / "AppLocalizationsObject.h", emit_object_header(messages))
    write_if_changed(generated / "AppLocalizationsObject.cpp", emit_object_source())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
