-- Expects an error that never comes: the journey fails at its end, naming it.
start { scene = "Widgets" }
expect_error "Foreseen"
