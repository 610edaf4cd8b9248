#!/usr/bin/env python3
"""The batch check: which names a source keeps for itself, and which of them two sources of a library share."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "check"))
import batches  # noqa: E402


class LocalNamesTest(unittest.TestCase):
    def test_what_a_source_declares_for_itself(self):
        cases = [
            ("constant, function, type and alias of an unnamed namespace",
             "namespace Game {\nnamespace {\nconstexpr int32_t kTextYes = 1000018;\n"
             "std::string Text(int32_t id)\n{\n    if (id) { return {}; }\n    return Lookup(id);\n}\n"
             "struct Row {\n    int32_t id;\n    void Show();\n};\nusing Rows = std::vector<Row>;\n}\n}\n",
             ["kTextYes", "Text", "Row", "Rows"]),
            ("a function after a template's body, and a static one outside the unnamed namespace",
             "namespace {\ntemplate <class T>\nRef<T> ChildOf(Ref<Transform> row)\n{\n    return {};\n}\n"
             "void ShowChild(Ref<Transform> row, bool shown) {}\n}\n"
             "static const char* Describe(int kind) { return \"}\"; }\nvoid Shared() {}\n",
             ["ChildOf", "ShowChild", "Describe"]),
            ("enumerators of an unscoped enumeration, not of a scoped one",
             "namespace {\nenum Filter : uint8_t { None, Sub = 1, Average };\nenum class Kind { Circle, Ring };\n}\n",
             ["Filter", "None", "Sub", "Average", "Kind"]),
            ("variables with initialisers in braces, and an accessor returning a reference",
             "namespace {\nconstexpr std::array<int, 2> kSlots{1, 2};\nState& state()\n{\n"
             "    static State instance;\n    return instance;\n}\n}\n",
             ["kSlots", "state"]),
            ("a named namespace's constants, classes and aliases, not its functions, members or namespace aliases",
             "namespace fs = std::filesystem;\nusing namespace Engine;\nnamespace Game {\nconstexpr int kShared = 1;\n"
             "class Window {\n    static int Count();\n};\nint Window::Count() { static int n; return n; }\n"
             "using Source = WindowSource;\nvoid Open(Window& window) {}\nextern const int kElsewhere;\n}\n"
             "namespace {\nnamespace io = std::filesystem;\n}\n",
             ["kShared", "Window", "Source"]),
            ("comments, strings and preprocessor lines hide nothing and add nothing",
             "// namespace { int kFake; }\n#define ONE(x) { x }\nnamespace {\nconst char* kBrace = \"{\";\n"
             "constexpr auto kRaw = R\"(})\";\n/* } */ int32_t Counted() { return 0; }\n}\n",
             ["kBrace", "kRaw", "Counted"]),
        ]
        for description, text, expected in cases:
            with self.subTest(description):
                self.assertEqual(list(dict.fromkeys(batches.local_names(text))), expected)


class ClashesTest(unittest.TestCase):
    def test_a_name_of_two_sources_of_one_library_clashes(self):
        shared = "namespace {\nconstexpr int32_t kSecondsInMinute = 60;\n}\n"
        sources = {
            "game-interface": [("src/game/ui/A.cpp", shared), ("src/game/ui/B.cpp", "namespace {\nint Other();\n}\n"),
                               ("src/game/ui/C.cpp", "static constexpr int32_t kSecondsInMinute = 60;\n")],
            "devserver-game": [("tools/devserver/D.cpp", shared)],
        }
        self.assertEqual(list(batches.clashes(sources)),
                         [("game-interface", "kSecondsInMinute", ["src/game/ui/A.cpp", "src/game/ui/C.cpp"])])

    def test_aliases_clash_only_when_they_stand_for_different_types(self):
        sources = {"objects": [("src/objects/A.cpp", "namespace Objects {\nusing Source = LightSource;\n"
                                                     "using Type = BattleArgs::Type;\n}\n"),
                               ("src/objects/B.cpp", "namespace Objects {\nusing Source = XFormSource;\n"
                                                     "using Type = BattleArgs::Type;\n}\n")]}
        self.assertEqual(list(batches.clashes(sources)),
                         [("objects", "Source", ["src/objects/A.cpp", "src/objects/B.cpp"])])


if __name__ == "__main__":
    unittest.main()
