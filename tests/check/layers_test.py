#!/usr/bin/env python3
"""The layer check against a small CMake graph: what each library may include is what it links."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "check"))
import layers  # noqa: E402

CMAKE = """
# brightmoor_library(commented-out nowhere)
brightmoor_library(engine engine PRIVATE Lib::sdl)
brightmoor_library(dynamo dynamo USES Brightmoor::engine)
brightmoor_library(fix2d fix2d USES Brightmoor::engine)
brightmoor_library(game-data game/Game.h game/tables game/net/transport
    SOURCES ${PROJECT_BINARY_DIR}/generated/game/messages/Catalogue.cpp
    USES Brightmoor::generated Brightmoor::dynamo)
brightmoor_library(game-assets game/assets USES Brightmoor::game-data)
brightmoor_library(game-battle game/battle PRIVATE Brightmoor::game-data)
brightmoor_library(game game USES Brightmoor::game-battle Brightmoor::game-assets Brightmoor::fix2d)
"""


class LayersTest(unittest.TestCase):
    def setUp(self):
        self.graph = layers.Graph(layers.parse(CMAKE))

    def test_an_include_is_allowed_only_along_declared_uses(self):
        cases = [
            ("game/tables/Item.cpp", "engine/core/Ref.h", None),
            ("game/tables/Item.cpp", "game/tables/Drop.h", None),
            ("game/net/transport/Inbox.cpp", "game/messages/MessageType.h", None),
            ("game/battle/Scene.cpp", "game/tables/Item.h", None),
            ("game/tables/Item.cpp", "game/Game.h", None),
            ("game/Game.h", "game/battle/Unit.h", "game-data does not use game-battle"),
            ("game/shell/Main.cpp", "game/tables/Item.h", None),
            ("game/shell/Main.cpp", "dynamo/Bundles.h", None),
            ("fix2d/World.cpp", "dynamo/Bundles.h", "fix2d does not use dynamo"),
            ("game/tables/Item.cpp", "game/battle/Unit.h", "game-data does not use game-battle"),
            ("game/tables/Item.cpp", "game/shell/Main.h", "game-data does not use game"),
            ("game/messages/Item.h", "game/battle/Unit.h", "game-data does not use game-battle"),
            ("game/battle/Scene.cpp", "game/shell/Main.h", "game-battle does not use game"),
            ("engine/core/Ref.h", "app/Client.h", "the path does not start at a library under src/"),
        ]
        for source, included, expected in cases:
            with self.subTest(source=source, included=included):
                self.assertEqual(layers.complaint(self.graph, source, '"', included), expected)

    def test_a_game_header_keeps_third_party_headers_out(self):
        self.assertIsNone(layers.complaint(self.graph, "game/shell/Main.h", "<", "vector"))
        self.assertIsNone(layers.complaint(self.graph, "game/shell/Main.cpp", "<", "fmt/format.h"))
        self.assertEqual(layers.complaint(self.graph, "game/shell/Main.h", "<", "fmt/format.h"),
                         "a game header includes a third-party header")

    def test_problems_name_the_file_and_line(self):
        files = [("fix2d/World.cpp", '#include "engine/core/Ref.h"\n#include "dynamo/Bundles.h"\n'),
                 ("stray/File.cpp", "")]
        self.assertEqual(list(layers.problems(self.graph, files)),
                         ["src/fix2d/World.cpp:2: dynamo/Bundles.h: fix2d does not use dynamo",
                          "src/stray/File.cpp: belongs to no library"])

    def test_only_the_processors_switch_names_its_instructions(self):
        cases = [
            ("fix2d/World.cpp", "#ifdef __SSE2__\n", True),
            ("fix2d/World.cpp", "#if defined(__AVX2__) && X\n", True),
            ("fix2d/World.cpp", "#include <emmintrin.h>\n", True),
            ("engine/Png.cpp", "#include <arm_neon.h>\n", True),
            ("fix2d/World.cpp", "#if ENGINE_SSE2\n", False),
            ("fix2d/World.cpp", "#include <vector>\n", False),
            (layers.PROCESSOR, "#if defined(__SSE2__)\n#include <emmintrin.h>\n", False),
        ]
        for source, text, refused in cases:
            with self.subTest(source=source, text=text):
                self.assertEqual(bool(list(layers.problems(self.graph, [(source, text)]))), refused)

    def test_the_guides_and_the_tools_keep_below_the_features(self):
        graph = layers.Graph(layers.parse(CMAKE + "brightmoor_library(game-services game/features game/guides game/tools"
                                                  " USES Brightmoor::game-data)\n"))
        cases = [
            ("game/features/stages/NetStage.cpp", "game/guides/RedPointSystem.h", None),
            ("game/features/stages/NetStage.cpp", "game/tools/CommonUtils.h", None),
            ("game/features/growth/NetPet.cpp", "game/features/player/NetItem.h", None),
            ("game/guides/UnlockManager.cpp", "game/tools/CommonUtils.h", None),
            ("game/guides/RedPointSystem.cpp", "game/features/lobby/NetShop.h",
             "game/guides does not include game/features, which stands above it"),
            ("game/tools/CommonUtils.h", "game/features/stages/BattleArgs.h",
             "game/tools does not include game/features, which stands above it"),
        ]
        for source, included, expected in cases:
            with self.subTest(source=source, included=included):
                self.assertEqual(layers.complaint(graph, source, '"', included), expected)

    def test_an_include_by_a_path_that_climbs_or_in_angle_brackets_is_held_to_the_same(self):
        services = "brightmoor_library(game-services game/features game/guides game/tools USES Brightmoor::game-data)\n"
        graph = layers.Graph(layers.parse(CMAKE + services))
        files = {"src/game/features/lobby/NetShop.h", "src/game/battle/Unit.h", "src/game/tables/Item.h"}
        cases = [
            ("game/guides/RedPointSystem.cpp", '"', "../features/lobby/NetShop.h",
             "game/guides does not include game/features, which stands above it"),
            ("game/features/stages/NetStage.cpp", '"', "../lobby/NetShop.h", None),
            ("game/tables/Item.cpp", '"', "../battle/Unit.h", "game-data does not use game-battle"),
            ("game/tables/Item.cpp", '"', "game/tables/../battle/Unit.h", "game-data does not use game-battle"),
            ("game/guides/RedPointSystem.cpp", "<", "game/features/lobby/NetShop.h",
             "game/guides does not include game/features, which stands above it"),
            ("game/battle/Scene.h", "<", "game/tables/Item.h", None),
            ("game/battle/Scene.h", "<", "vector", None),
        ]
        for source, bracket, included, expected in cases:
            with self.subTest(source=source, included=included):
                self.assertEqual(layers.complaint(graph, source, bracket, included, files.__contains__), expected)

    def test_a_tool_is_held_to_its_uses_too(self):
        tools = layers.parse("brightmoor_library(devserver-game game USES Brightmoor::game-data)\n", "tools/devserver")
        graph = layers.Graph(layers.parse(CMAKE) + tools)
        files = {"tools/devserver/game/Stage.h", "tools/devserver/game/Server.h", "src/game/tables/Item.h",
                 "src/game/battle/Unit.h"}
        cases = [
            ("Stage.h", None),
            ("devserver/game/Server.h", None),
            ("game/tables/Item.h", None),
            ("game/battle/Unit.h", "devserver-game does not use game-battle"),
            ("devserver/wire/Generated.h", None),
        ]
        for included, expected in cases:
            with self.subTest(included=included):
                self.assertEqual(layers.complaint(graph, "tools/devserver/game/Stage.cpp", '"', included,
                                                  files.__contains__), expected)
        self.assertEqual(list(layers.problems(graph, [("tools/devserver/main.cpp", '#include "game/battle/Unit.h"')])),
                         [], "a program's own files belong to no library")

    def test_a_game_librarys_tests_link_nothing_that_stands_above_it(self):
        fixtures = layers.parse("""
brightmoor_library(game-assets-support support/game/assets USES Brightmoor::game-assets)
brightmoor_library(game-battle-support support/game/battle USES Brightmoor::game-battle)
brightmoor_library(game-support support/game USES Brightmoor::game-battle-support Brightmoor::game)
""", "tests")
        graph = layers.Graph(layers.parse(CMAKE) + fixtures)
        tested = layers.programs("""
brightmoor_tests(fix2d fix2d USES Brightmoor::game)
brightmoor_tests(game-data game/tables PRECOMPILED precompiled-game-tests
    USES Brightmoor::game-battle-support)
brightmoor_tests(game-assets game/assets USES Brightmoor::game-assets-support Brightmoor::game-battle-support)
brightmoor_tests(game-battle game/battle USES Brightmoor::game-battle-support Brightmoor::game-assets-support)
# brightmoor_tests(game-battle game/battle USES Brightmoor::game)
brightmoor_tests(game-battle game/battle/session USES Brightmoor::game-support)
brightmoor_tests(game game USES Brightmoor::game-support)
""")
        self.assertEqual(list(layers.link_problems(graph, tested)),
                         ["tests/CMakeLists.txt: game-data-tests links game-battle, which stands above game-data",
                          "tests/CMakeLists.txt: game-assets-tests links game-battle, which stands above game-assets",
                          "tests/CMakeLists.txt: game-battle-tests links game, which stands above game-battle"])

    def test_the_project_graph_reads(self):
        graph = layers.Graph(layers.parse((layers.SRC / "CMakeLists.txt").read_text(encoding="utf-8")))
        self.assertEqual(graph.owner("fix2d/World.cpp"), "fix2d")
        self.assertFalse(graph.reaches("fix2d", "dynamo"))
        self.assertTrue(graph.reaches("app", "engine"))
        tools = layers.Graph(layers.libraries())
        self.assertEqual(tools.owner("tools/devserver/game/GameServer.cpp"), "devserver-game")
        self.assertFalse(tools.reaches("devserver-game", "game"))


if __name__ == "__main__":
    unittest.main()
