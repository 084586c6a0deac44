// Resources of the save scope list frame (English): the frame's title and
// the titles and help texts of its toolbar buttons, by button name.
// Format: Key = "text"; with the escapes \" \\ \n.
Title = "Save Scope";
IDD_ZoomButton.Title = "Zoom In";
IDD_ZoomButton.Help = "Shows the aggregated children of the selected object";
IDD_ZoomOutButton.Title = "Zoom Out";
IDD_ZoomOutButton.Help = "Goes back to the level above";
IDD_FilterButton.Title = "Filter";
IDD_FilterButton.Help = "Chooses which kinds of objects the list shows";
IDD_ExcludeButton.Title = "Exclude from Save Scope";
IDD_ExcludeButton.Help = "Leaves the selected objects out of the save";
IDD_RestoreButton.Title = "Restore in Save Scope";
IDD_RestoreButton.Help = "Brings the selected objects back into the save";
IDD_lOGButton.Title = "Log";
IDD_lOGButton.Help = "Shows what is known about the selected objects";
