-- The diorama: figures standing on a ground with +y up, under a light that falls from behind the camera.

start { scene = "Diorama" }
wait_for "Figures/Knight"
frames(2)
screenshot "ground"
