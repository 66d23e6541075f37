Cutscenes = { "demo_tv", "", "DEMO_TV", 5, "outro" }
