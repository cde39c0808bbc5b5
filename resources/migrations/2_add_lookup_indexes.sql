-- Indexes for the look-ups that run every minute and for the weekly statistics.
CREATE INDEX IF NOT EXISTS event_info_date_hour ON event_info (date, hour);
CREATE INDEX IF NOT EXISTS task_info_execution ON task_info (wfExecutionID);
CREATE INDEX IF NOT EXISTS task_info_date ON task_info (date);
CREATE INDEX IF NOT EXISTS wf_execution_info_date ON wf_execution_info (date);
CREATE INDEX IF NOT EXISTS wf_execution_info_week ON wf_execution_info (weekNumber, year);
CREATE INDEX IF NOT EXISTS points_info_date ON points_info (date);
CREATE INDEX IF NOT EXISTS points_info_week ON points_info (weekNumber, year);
CREATE INDEX IF NOT EXISTS team_points_info_day ON team_points_info (date, teamID, memberID);
CREATE INDEX IF NOT EXISTS team_points_info_pending ON team_points_info (id) WHERE done = 0 AND activeMinutes > 0;
CREATE INDEX IF NOT EXISTS workflows_info_user ON workflows_info (userID);
CREATE INDEX IF NOT EXISTS workflow_app_info_workflow ON workflow_app_info (workflowID);
