-- Fails at a step: the report names the journey's line, not the verb's own.
start { scene = "Widgets" }
tap("BtnAbsent", 0.1)
