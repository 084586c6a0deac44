Title = "Dialog";
Button.Title = "Press";
Button.Help = "What it does";
