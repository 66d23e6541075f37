-- The refusal text of a combination whose requisite is missing.
Combinations = { { ItemA = "key", ItemB = "chest", RequisiteString = "PROBE_REFUSAL" } }
