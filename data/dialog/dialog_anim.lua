-- How the guide comes on stage: faded in on its slot; leaving and sliding use the walks.
DialogAnim = {
  { Name = "guide", Enter = "fadein" },
}
