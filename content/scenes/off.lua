-- The empty scene that stands between two levels.
scene("Off", {})
