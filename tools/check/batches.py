#!/usr/bin/env python3
"""Fails on a name of its own that two sources of one batched library declare.

The release preset compiles the libraries that `brightmoor_batched` names in batches of sources, each batch one
translation unit. Two sources that each declare a name for themselves alone then clash, or worse, one's helper becomes
an overload that the other's calls may pick. Such a name is one in an unnamed namespace, one marked `static`, and at
namespace scope a constant, a class, an enumeration (and its enumerators, when unscoped) or an alias; two aliases that
stand for the same words are allowed, and namespace aliases are left alone. Which sources share a batch depends on
their number and order, so every pair of a library's sources is checked, in every `./check`, which builds no batches.
The reading is lexical: it knows declarations by their shape, not by what the compiler makes of them.
"""

import collections
import re
import sys

import layers

BATCHED = re.compile(r"^brightmoor_batched\(([^)]*)\)", re.MULTILINE)
TOKEN = re.compile(r"""
    (?P<raw>R"(?P<delimiter>[^(\s]*)\(.*?\)(?P=delimiter)")
  | (?P<text>"(?:\\.|[^"\\\n])*"|'(?:\\.|[^'\\\n])+')
  | (?P<comment>//[^\n]*|/\*.*?\*/)
  | (?P<directive>^[ \t]*\#(?:\\\n|[^\n])*)
  | (?P<word>[A-Za-z_]\w*)
  | (?P<number>\.?\d(?:[\w.']|[eEpP][+-])*)
  | (?P<other>::|->|\S)
""", re.VERBOSE | re.MULTILINE | re.DOTALL)
NOT_NAMES = {"alignas", "auto", "bool", "char", "class", "const", "consteval", "constexpr", "constinit", "decltype",
             "double", "enum", "explicit", "extern", "final", "float", "inline", "int", "long", "noexcept", "operator",
             "override", "short", "signed", "static", "struct", "template", "thread_local", "typename", "union",
             "unsigned", "void", "volatile"}


def tokens(text):
    """(kind, word) pairs, without comments and preprocessor lines; a literal text is the word '""'."""
    for match in TOKEN.finditer(text):
        kind = match.lastgroup
        if kind in ("comment", "directive"):
            continue
        yield ("text", '""') if kind in ("raw", "text", "delimiter") else (kind, match.group())


def without_template_heads(words):
    while words[:2] == ["template", "<"]:
        depth = 0
        for end, word in enumerate(words):
            depth += {"<": 1, ">": -1}.get(word, 0)
            if end > 0 and depth == 0:
                break
        words = words[end + 1:]
    return words


def declared(words):
    """The name that a declaration at namespace scope introduces, from its words up to its body or its end."""
    words = without_template_heads(words)
    if not words or words[0] in ("static_assert", "friend", "namespace") or words[:2] == ["using", "namespace"]:
        return None
    if words[0] == "using":
        return words[1] if len(words) > 2 and words[2] == "=" else None
    for at, word in enumerate(words):
        if word in ("(", "=", "{"):
            break
        if word in ("class", "struct", "union", "enum"):
            rest = [w for w in words[at + 1:] if w not in ("class", "struct")]
            if rest and re.match(r"[A-Za-z_]", rest[0]) and (len(rest) == 1 or rest[1] in (":", "final", "{")):
                return rest[0]
            break
    previous = None
    for at, word in enumerate(words):
        if word in ("(", "=", "{", "[", ":", ";"):
            qualified = at >= 2 and words[at - 2] in ("::", "operator")
            if previous and re.match(r"[A-Za-z_]", previous) and previous not in NOT_NAMES and not qualified:
                return previous
            return None
        previous = word
    return previous if previous and re.match(r"[A-Za-z_]", previous) and previous not in NOT_NAMES else None


def kept_to_itself(head):
    """Whether a declaration in a named namespace of a source is the source's own: one marked static, a constant
    (which C++ gives internal linkage), an alias, or a class or an enumeration that no header declares."""
    if "extern" in head or "friend" in head:
        return False
    return bool({"static", "constexpr", "const", "typedef", "class", "struct", "union", "enum"} & set(head[:3])) \
        or head[:1] == ["using"]


def local_names(text):
    """The names that a source declares for itself alone, in the order they come."""
    names = []
    scopes = []  # "namespace", "unnamed", "enumeration" or "body"
    statement = []  # the words so far of a declaration at namespace scope
    words = [word for _, word in tokens(text)]
    for at, word in enumerate(words):
        at_namespace_scope = all(scope in ("namespace", "unnamed") for scope in scopes)
        if scopes and scopes[-1] == "enumeration" and words[at - 1] in ("{", ",") and re.match(r"[A-Za-z_]", word):
            names.append(word)
        if word == "{":
            if at_namespace_scope and statement[:1] in (["namespace"], ["extern"], ["export"]):
                scopes.append("unnamed" if statement == ["namespace"] else "namespace")
                statement = []
                continue
            scope = "body"
            if at_namespace_scope and statement:
                head = without_template_heads(statement)
                local = "unnamed" in scopes or kept_to_itself(head)
                if local and (name := declared(statement)):
                    names.append(name)
                if local and "enum" in head and head[head.index("enum") + 1:][:1] not in (["class"], ["struct"]):
                    scope = "enumeration"
                # A class, an enumeration or an initialiser goes on to its semicolon; a function's body ends it.
                goes_on = set(head) & {"class", "struct", "union", "enum", "="}
                statement = statement + ["{"] if goes_on else ["{"]
            scopes.append(scope)
        elif word == "}":
            closed = scopes.pop() if scopes else None
            back_at_namespace_scope = all(scope in ("namespace", "unnamed") for scope in scopes)
            if closed in ("namespace", "unnamed") or (back_at_namespace_scope and statement == ["{"]):
                statement = []
        elif at_namespace_scope and word == ";":
            if statement[:1] != ["{"] and ("unnamed" in scopes or kept_to_itself(without_template_heads(statement))):
                if name := declared(statement):
                    names.append(name)
            statement = []
        elif at_namespace_scope:
            statement.append(word)
    return names


def aliases(text):
    """What each alias at namespace scope stands for, as its words."""
    words = [word for _, word in tokens(text)]
    found = {}
    for at in range(len(words) - 3):
        if words[at] == "using" and words[at + 2] == "=" and (at == 0 or words[at - 1] in (";", "{", "}")):
            end = words.index(";", at)
            found[words[at + 1]] = tuple(words[at + 3:end])
    return found


def clashes(sources_by_library):
    """(library, name, sources) for each name that more than one source of a library declares for itself. Aliases
    that stand for the same words are one declaration twice, which C++ allows."""
    for library, sources in sources_by_library.items():
        declaring = collections.defaultdict(list)
        meanings = collections.defaultdict(set)
        for path, text in sources:
            names = dict.fromkeys(local_names(text))
            standing_for = aliases(text)
            for name in names:
                declaring[name].append(path)
                meanings[name].add(standing_for.get(name))
        for name, paths in declaring.items():
            if len(paths) > 1 and (None in meanings[name] or len(meanings[name]) > 1):
                yield library, name, paths


def batched_libraries():
    names = set()
    for cmake in [layers.SRC / "CMakeLists.txt"] + sorted((layers.ROOT / "tools").rglob("CMakeLists.txt")):
        for call in BATCHED.finditer(re.sub(r"#.*", "", cmake.read_text(encoding="utf-8"))):
            names.update(call[1].split())
    return names


def main():
    graph = layers.Graph(layers.libraries())
    batched = batched_libraries()
    sources_by_library = collections.defaultdict(list)
    for path, text in layers.sources():
        owner = graph.owner(path)
        if path.endswith(".cpp") and not path.endswith("/main.cpp") and owner in batched:
            shown = path if layers.top_of(path) != "src" else f"src/{path}"
            sources_by_library[owner].append((shown, text))
    return [f"{library}: {', '.join(paths)} each declare a local {name}; give each a name of its own file"
            for library, name, paths in clashes(sources_by_library)]


if __name__ == "__main__":
    sys.exit("\n".join(main()) or 0)
