-- When the hour's input row was last added to: the last moment input is known to have been counted,
-- which closes the rows a killed run left open. Rows written before this column keep it null.
ALTER TABLE event_info ADD COLUMN lastEventTime REAL;
