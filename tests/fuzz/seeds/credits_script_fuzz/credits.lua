CREDITS = { "#Title", "*Heading", "Name", "", 42 }
