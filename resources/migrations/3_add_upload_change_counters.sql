-- Every change to the data of an uploadable row bumps its changeCount. An upload remembers the count it
-- sent; the server's confirmation marks the row only while the count is unchanged, so data saved between
-- send and confirmation is never marked as uploaded. Marking (done, serverid, lasterror) bumps nothing.
ALTER TABLE points_info ADD COLUMN changeCount INTEGER NOT NULL DEFAULT 0;
ALTER TABLE wf_execution_info ADD COLUMN changeCount INTEGER NOT NULL DEFAULT 0;
ALTER TABLE task_info ADD COLUMN changeCount INTEGER NOT NULL DEFAULT 0;
ALTER TABLE team_points_info ADD COLUMN changeCount INTEGER NOT NULL DEFAULT 0;

CREATE TRIGGER IF NOT EXISTS points_info_changed
AFTER UPDATE OF date, numPoints, lastUpdatedTime, productivity, bonusPoints, weekNumber, year, productivity_mins,
                userID, EnterpriseID ON points_info
BEGIN
    UPDATE points_info SET changeCount = changeCount + 1 WHERE id = NEW.id;
END;

CREATE TRIGGER IF NOT EXISTS wf_execution_info_changed
AFTER UPDATE OF workflowName, workflowID, startTime, endTime, timeSpent, inactiveTime, date, hour, weekNumber, year,
                userID, earnedPoints ON wf_execution_info
BEGIN
    UPDATE wf_execution_info SET changeCount = changeCount + 1 WHERE id = NEW.id;
END;

CREATE TRIGGER IF NOT EXISTS task_info_changed
AFTER UPDATE OF wfExecutionID, taskName, startTime, endTime, timeSpent, inactiveTime, date, hour, weekNumber, year,
                userID ON task_info
BEGIN
    UPDATE task_info SET changeCount = changeCount + 1 WHERE id = NEW.id;
END;

CREATE TRIGGER IF NOT EXISTS team_points_info_changed
AFTER UPDATE OF date, numPoints, lastUpdatedTime, productivity, activeMinutes, teamID, memberID, userID
ON team_points_info
BEGIN
    UPDATE team_points_info SET changeCount = changeCount + 1 WHERE id = NEW.id;
END;

-- The uploads' look-ups: a user's unsent rows, newest first, and an execution's tasks.
CREATE INDEX IF NOT EXISTS points_info_unsent ON points_info (userID, id) WHERE done = 0;
CREATE INDEX IF NOT EXISTS wf_execution_info_unsent ON wf_execution_info (userID, id) WHERE done IN (0, 1);
