-- Works every widget of the interface layer with real pointer and key events.

start { scene = "Widgets" }
call "WidgetGallery.Wire"
screenshot "start"

-- Buttons
tap "BtnClaim"
tap "=Claim 领取"
expect_text("Gold", "200")
expect_equal(obstacle "BtnLocked", "it is not interactable")

-- A button under a dialog refuses the tap.
tap "BtnHelp"
expect(obstacle("BtnClaim"):find "Help", "the dialog to cover the button")
tap_at(position "BtnClaim")
expect_text("Gold", "200")
screenshot "dialog"
tap "Help/BtnClose"
wait_gone "Help"

-- Toggles, alone and in a group
tap "Vibration"
tap "Music"
expect(not exists "Vibration/WhenOn" and exists "Music/WhenOff", "both options to be off")
tap "Tabs/=中文"
screenshot "chinese"
tap "Tabs/#3"
tap "Tabs/#3"
expect_equal(count "Stories", 1)
expect(text("Stories"):find "1,000 ตัว", "the Thai story")

-- Slider
tap "Volume"
expect_text("VolumeText", "50%")
drag("Volume/Handle", 900, 300)
expect_text("VolumeText", "100%")

-- Input field
fill("Name", "勇者 สมชาย the Great")
expect_text("Player", "勇者 สมชาย the")

-- Drop-down: a tap beside the list closes it and reaches nothing else.
tap "Region"
tap_at(position "BtnClaim")
wait_gone "Region/List"
expect_text("Gold", "200")
tap "Region"
tap "Region/List/=ประเทศไทย"
expect_equal(get("Region", "Dropdown.value"), 2)
expect_text("Region/Caption", "ประเทศไทย")

-- Scroll view: what the mask hides cannot be touched, nor seen, until it has been scrolled in.
expect(obstacle "Loot/scroll", "the last reward to be out of reach")
expect(layout("Loot/scroll")[1].masked, "the census to see the last reward masked")
fling("Loot", -400, 0)
tap "Loot/scroll"
expect_equal(get("Loot", "ScrollView.normalizedPosition")[1], 1, 0.01)

-- Recycling view: a thousand rows in a handful of cells.
wheel("Ranking", -2)
wait(1)
expect_equal(text "Ranking/Content/#1", "4")
fling("Ranking", 0, 400)
wait(4)
expect(get("Ranking", "RecyclingScrollView.firstIndex") > 12, "the list to coast on")
expect(count "Ranking/Content" <= 8, "only the rows in sight to exist")

-- What the census tells of a label: the size of its text against its box, and where it lies.
local name = layout("Player")[1]
expect(name.width > 0 and name.width <= name.boxWidth and name.height > 0 and name.height <= name.boxHeight,
       "the name to fit its box")
expect(name.onScreen == "all" and not name.masked and not name.truncated, "the name to be seen whole")
local wide, tall = layout("Misfits/TooWide")[1], layout("Misfits/TooTall")[1]
expect(wide.width > wide.boxWidth and wide.height <= wide.boxHeight and not wide.truncated,
       "a caption that does not wrap to stick out of its box")
expect(tall.truncated and tall.height <= tall.boxHeight, "a caption that cuts its lines to have lost some")
expect(wide.onScreen == "none" and tall.onScreen == "none", "the misfits to lie off the screen")
-- How a label is drawn, and on what: a caption is white and outlined, a text dark and plain, both here on the well.
local white, dark = layout("Misfits/Paper/WhiteOnPaper")[1], layout("Misfits/Paper/DarkOnPaper")[1]
expect(white.outlined and white.lightness > 0.9 and white.shownSize == 24, "the caption to be white and outlined")
expect(not dark.outlined and dark.lightness < 0.5, "the text to be dark and plain")
expect(white.surface == "well" and dark.surface == "well" and white.surfaceLightness > 0.9,
       "both to be seen on the well")
expect(layout("Player")[1].surface ~= "well", "a label elsewhere to be seen on something else")

tap "Region"
screenshot "worked"

-- A restart is a new process, here on a wider screen.
restart { scene = "Widgets", size = "540x960" }
call "WidgetGallery.Wire"
tap "BtnClaim"
expect_text("Gold", "100")
screenshot "wide"
