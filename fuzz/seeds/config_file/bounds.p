Section Motion
MaxSpeed nan
Ratio inf
Turn 99999
Name a-name-much-longer-than-sixteen-characters
Section other
Level -1
Enabled maybe
