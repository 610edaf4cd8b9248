#!/usr/bin/env python3
"""The badge check: which badges it finds, the widget it gives each, and what it says of those that cannot light."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tools" / "check"))
import badges  # noqa: E402

ROWS = {101, 133}
GIVEN = {("lobby.lua", "barButton"): "MenuComponent"}


class BadgeCheckTest(unittest.TestCase):
    def test_what_a_badge_needs(self):
        cases = [
            ("an id with a row, and one that is the caller's",
             'button "A" {redPoint "RedPoint" {id = 101}},\nicon "B" {ui.redPoint "RedPoint" {pos = {1, 2}, id = badge}},\n',
             []),
            ("no id, and an id without a row, over lines",
             'button "A" {redPoint "RedPoint" {pos = {-6, -6}}},\nbox "B" {\n    ui.redPoint "RedPoint" {\n'
             '        pos = {1, 2},\n        id = 102,\n    },\n}\n',
             ["a.lua:1: a badge with no id, which nothing lights", "a.lua:3: badge 102 has no Redpoint row"]),
            ("an id in a table nested in the badge's, and the badge's definition and its import, which are no badges",
             'redPoint "RedPoint" {box "X" {id = 133}},\nwidgets.redPoint = widget({size = {48, 48}})\n'
             "local redPoint = ui.redPoint\n",
             []),
        ]
        for name, source, expected in cases:
            with self.subTest(name):
                self.assertEqual(badges.faults({"a.lua": source}, ROWS, {}), expected)

    def test_a_badge_whose_id_the_code_gives(self):
        source = ('local function barButton(nameHeight)\n    return widget({}, function()\n'
                  '        return {redPoint "RedPoint" {}}\n    end)\nend\n\n'
                  'local other = widget({size = {1, 1}}, function()\n    return {redPoint "RedPoint" {}}\nend)\n')
        self.assertEqual(badges.faults({"lobby.lua": source}, ROWS, GIVEN),
                         ["lobby.lua:8: a badge with no id, which nothing lights"])
        # The same widget of another file is no exception, and the list's entry is then named as stale.
        self.assertEqual(badges.faults({"modes.lua": source}, ROWS, GIVEN),
                         ["modes.lua:3: a badge with no id, which nothing lights",
                          "modes.lua:8: a badge with no id, which nothing lights",
                          "badges.py: lobby.lua's barButton has no badge without an id; take it off the list"])

    def test_an_id_that_the_places_putting_a_widget_down_give(self):
        cells = ('-- An example, which puts nothing down: cells.page "Page" {}\n'
                 'cells.page = widget({}, function(properties, contents)\n'
                 '    local own = take(properties, {"badge", "levelBadge"})\n'
                 '    return {button "Up" {ui.redPoint "RedPoint" {id = own.levelBadge or own.badge}},\n'
                 '            button "Get" {ui.redPoint "RedPoint" {id = own.badge}}}\nend)\n')
        window = ('cells.page "Given" {badge = 101},\ncells.page "None" {at = "top", box "X" {badge = 101}},\n'
                  'cells.page "NoRow" {\n    levelBadge = 102, badge = 133},\nother.page "Passed" {badge = own.mine},\n'
                  'page "AnotherFilesWidget" {},\n')
        self.assertEqual(badges.faults({"cells.lua": cells, "w.lua": window}, ROWS, {}), [
            "w.lua:2: page is given no levelBadge or badge, so its badge at cells.lua:4 never lights",
            "w.lua:3: badge 102 (page's levelBadge) has no Redpoint row",
            "w.lua:2: page is given no badge, so its badge at cells.lua:5 never lights",
        ])
        local = ('local function tab(name, badgeId)\n    return box(name) {redPoint "RedPoint" {id = badgeId}}\nend\n'
                 'local function hub(name, badge)\n'
                 '    return box(name) {badge and redPoint "RedPoint" {id = badge} or nil}\nend\n'
                 'row "Tabs" {tab("A", 101), tab("B"), tab("C", nil), tab("D", 102), hub("E"), hub("F", 133)}\n')
        self.assertEqual(badges.faults({"t.lua": local}, ROWS, {}), [
            "t.lua:7: tab is given no badgeId, so its badge at t.lua:2 never lights",
            "t.lua:7: tab is given no badgeId, so its badge at t.lua:2 never lights",
            "t.lua:7: badge 102 (tab's badgeId) has no Redpoint row",
        ])

    def test_the_rows_are_read_from_the_table_and_its_folder(self):
        with tempfile.TemporaryDirectory() as folder:
            root = pathlib.Path(folder)
            (root / "Redpoint").mkdir()
            (root / "Redpoint.csv").write_text("id,cond,main_menu,priority,type,upper\n# A heading\n125,125,0,0,0,\n",
                                               encoding="utf-8")
            (root / "Redpoint" / "modes.csv").write_text("id,cond\n174,174\n", encoding="utf-8")
            self.assertEqual(badges.badge_rows(root), {125, 174})

    def test_the_tree_as_it_is_passes(self):
        self.assertEqual(badges.main(), 0)


if __name__ == "__main__":
    unittest.main()
